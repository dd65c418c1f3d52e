/*
 * Opens a SQLite database file and runs SQL Server-dialect text against it. OpenSqlite checks that
 * the file exists, opens it with a busy timeout and hands the handle to SqliteConnection, which
 * owns it and closes it on destruction. Run translates the text into steps. A step with a probe
 * runs the probe first, and whether it returns a row picks which of its two texts to execute. Text
 * crosses the boundary converted between the library's Windows-1252 and SQLite's UTF-8, and
 * AddValue types each value by its column's declared type.
 */
#include "db/backends/sqlite3/sqlite_connection.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <memory>

#include "common/codec.h"
#include "common/errors.h"
#include "common/output_file.h"
#include "db/backends/sqlite3/translate.h"
#include "db/result_columns.h"

namespace vandrel::db {
namespace {

// Tests the n bytes reported by sqlite3_column_bytes for any byte with the high bit set; an empty
// text (n = 0) counts as ASCII and skips the conversion.
bool IsAscii(const unsigned char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (p[i] & 0x80) return false;
    return true;
}

// Owns one prepared statement so it is finalized on every path, including when Fail throws between
// steps; a statement that was never prepared stays null, and finalizing null does nothing.
class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt** out() { return &stmt_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Column i of the current row, typed by the column's kind, onto the row being filled.
void AddValue(RowStore& rows, sqlite3_stmt* stmt, int i, ColumnKind kind) {
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_NULL: rows.AddNull(); return;
        // An integer stored in a column declared as floating point is widened (3 becomes 3.0), so
        // a column keeps one value type across its rows.
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, i);
            if (kind == ColumnKind::Float) rows.AddFloat(static_cast<double>(v));
            else rows.AddInteger(v);
            return;
        }
        case SQLITE_FLOAT: rows.AddFloat(sqlite3_column_double(stmt, i)); return;
        default: {
            const unsigned char* p = sqlite3_column_text(stmt, i);
            const int n = sqlite3_column_bytes(stmt, i);
            const std::string_view text(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
            // Text that does not parse as a date-time falls through and is added as plain text.
            if (kind == ColumnKind::DateTime) {
                DateTime d;
                if (ParseDateTimeText(text, d)) {
                    rows.AddDateTime(d);
                    return;
                }
            }
            // SQLite keeps UTF-8, the library Windows-1252; most texts are plain ASCII.
            if (IsAscii(p, n)) rows.AddText(text);
            else rows.AddText(Utf8ToCp1252(text));
        }
    }
}

class SqliteConnection : public Connection {
public:
    // A temporary or in-memory database has no file name, so nothing is protected.
    explicit SqliteConnection(sqlite3* db) : db_(db) {
        // No export may write its file over the database it reads.
        if (const char* file = sqlite3_db_filename(db_, "main"); file && *file)
            protected_ = std::make_unique<ProtectedFile>(file, "the open database " + Utf8ToCp1252(file));
    }
    ~SqliteConnection() override { sqlite3_close_v2(db_); }
    Dialect dialect() const override { return Dialect::Sqlite; }

    ResultSet Run(const std::string& statement, bool wantRows) override {
        ResultSet result;
        for (const SqliteStatement& step : TranslateToSqlite(statement)) {
            const std::string* chosen = &step.sql;
            // With a probe, a returned row selects sql and no row selects otherwise. An IF without
            // ELSE leaves otherwise empty, and Execute's loop never starts on empty text.
            if (!step.probe.empty()) chosen = HasRows(Cp1252ToUtf8(step.probe)) ? &step.sql : &step.otherwise;
            // Every step runs, and each Execute that yields columns overwrites result. The rows of
            // the last such statement in the whole text are the ones returned.
            Execute(Cp1252ToUtf8(*chosen), wantRows ? &result : nullptr);
        }
        return result;
    }

private:
    [[noreturn]] void Fail() const { throw DatabaseError(Utf8ToCp1252(sqlite3_errmsg(db_))); }

    // Prepares only the first statement of sql and steps it once. A null statement (blanks or
    // comments only) counts as no rows.
    bool HasRows(const std::string& sql) {
        Statement stmt;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), stmt.out(), &tail) != SQLITE_OK)
            Fail();
        if (!stmt.get()) return false;
        const int rc = sqlite3_step(stmt.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail();
        return rc == SQLITE_ROW;
    }

    // Runs every statement of the text; the rows of the last one that has columns go to
    // `result` (when given).
    void Execute(const std::string& sql, ResultSet* result) {
        // sqlite3_prepare_v2 moves tail past the statement it compiled, so the loop walks the text
        // one statement at a time.
        const char* tail = sql.c_str();
        const char* end = sql.c_str() + sql.size();
        while (tail < end) {
            Statement stmt;
            if (sqlite3_prepare_v2(db_, tail, static_cast<int>(end - tail), stmt.out(), &tail) != SQLITE_OK)
                Fail();
            if (!stmt.get()) continue;  // only blanks or comments were left
            const int n = sqlite3_column_count(stmt.get());
            // Statements without columns, and every statement when no rows are wanted, are stepped
            // to completion and their rows discarded.
            if (!result || n == 0) {
                int rc;
                while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {}
                if (rc != SQLITE_DONE) Fail();
                continue;
            }
            ResultSet current;
            std::vector<ColumnKind> kinds(static_cast<std::size_t>(n));
            current.columns.reserve(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                const char* name = sqlite3_column_name(stmt.get(), i);
                current.columns.push_back(name ? Utf8ToCp1252(name) : std::string());
                kinds[static_cast<std::size_t>(i)] = KindOfDeclaredType(sqlite3_column_decltype(stmt.get(), i));
            }
            MakeColumnNamesUnique(current.columns);
            int rc;
            while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
                current.rows.BeginRow();
                for (int i = 0; i < n; ++i) AddValue(current.rows, stmt.get(), i, kinds[static_cast<std::size_t>(i)]);
                current.rows.EndRow();
            }
            // result is replaced only after the statement finishes; an error throws first and
            // leaves the earlier result untouched.
            if (rc != SQLITE_DONE) Fail();
            *result = std::move(current);
        }
    }

    sqlite3* db_;
    std::unique_ptr<ProtectedFile> protected_;
};

}  // namespace

std::unique_ptr<Connection> OpenSqlite(const std::string& path, bool createMissing) {
    sqlite3* db = nullptr;
    const std::string utf8Path = Cp1252ToUtf8(path);
    struct stat st {};
    // SQLite would make an empty database of a mistyped name and the export would read nothing.
    if (!createMissing && ::stat(utf8Path.c_str(), &st) != 0)
        throw DatabaseError("Cannot open database " + path + ": there is no such file");
    const int flags = SQLITE_OPEN_READWRITE | (createMissing ? SQLITE_OPEN_CREATE : 0);
    // A failed open can still return a handle carrying the error message, which is read and then
    // closed. A null handle means SQLite could not allocate one.
    if (sqlite3_open_v2(utf8Path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string message = db ? Utf8ToCp1252(sqlite3_errmsg(db)) : "out of memory";
        sqlite3_close_v2(db);
        throw DatabaseError("Cannot open database " + path + ": " + message);
    }
    // Another program (the host, a second export) may hold the file for a moment.
    sqlite3_busy_timeout(db, 5000);
    return std::make_unique<SqliteConnection>(db);
}

}  // namespace vandrel::db
