// The production road to the shop database: Microsoft SQL Server through unixODBC and the
// FreeTDS driver, with the ODBC C API itself.
//
// Texts: the library asks for ANSI (SQL_C_CHAR) data and sends ANSI statements, and treats
// the bytes as Windows-1252. With FreeTDS the data source must say so, e.g.
//   Driver=FreeTDS;Server=…;Port=1433;Database=…;UID=…;PWD=…;TDS_Version=7.4;ClientCharset=CP1252;
// A data source named with "VandrelDialect=SQLite" (SQLite's ODBC driver, used by the tests)
// is translated like the embedded SQLite database and speaks UTF-8.
#include "db/backends/odbc/odbc_connection.h"

#include <sql.h>
#include <sqlext.h>
#include <strings.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "common/codec.h"
#include "common/errors.h"
#include "common/output_file.h"
#include "db/backends/sqlite3/translate.h"
#include "db/result_columns.h"

namespace vandrel::db {
namespace {

// The diagnostic records of a handle, as one message.
std::string Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle, bool utf8) {
    std::string message;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER nativeError = 0;
        SQLCHAR text[SQL_MAX_MESSAGE_LENGTH + 1] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRec(handleType, handle, record, state, &nativeError, text,
                                           static_cast<SQLSMALLINT>(sizeof text), &length);
        if (!SQL_SUCCEEDED(rc)) break;
        if (!message.empty()) message += "\n";
        const std::string line = reinterpret_cast<const char*>(text);
        message += utf8 ? Utf8ToCp1252(line) : line;
    }
    return message.empty() ? "ODBC error" : message;
}

// "VandrelDialect=SQLite" taken out of a connection string; true when it was there.
bool TakeSqliteDialect(std::string& connectionString) {
    static const char kKey[] = "VandrelDialect=";
    bool sqlite = false;
    std::string kept;
    std::size_t start = 0;
    while (start <= connectionString.size()) {
        std::size_t end = connectionString.find(';', start);
        if (end == std::string::npos) end = connectionString.size();
        const std::string part = connectionString.substr(start, end - start);
        if (part.size() >= sizeof kKey - 1 && strncasecmp(part.c_str(), kKey, sizeof kKey - 1) == 0) {
            const std::string value = part.substr(sizeof kKey - 1);
            if (strcasecmp(value.c_str(), "SQLite") == 0) sqlite = true;
            else if (strcasecmp(value.c_str(), "SqlServer") != 0)
                throw DatabaseError("Unknown VandrelDialect \"" + value + "\": expected SQLite or SqlServer");
        } else if (!part.empty()) {
            kept += part + ";";
        }
        start = end + 1;
    }
    connectionString = kept;
    return sqlite;
}

// The value of `key` in a connection string ("key=value;…"); empty when it is not there.
std::string ConnectionStringValue(const std::string& connectionString, std::string_view key) {
    std::size_t start = 0;
    while (start < connectionString.size()) {
        std::size_t end = connectionString.find(';', start);
        if (end == std::string::npos) end = connectionString.size();
        const std::string_view part = std::string_view(connectionString).substr(start, end - start);
        if (part.size() > key.size() && part[key.size()] == '=' &&
            strncasecmp(part.data(), key.data(), key.size()) == 0)
            return std::string(part.substr(key.size() + 1));
        start = end + 1;
    }
    return {};
}

class StatementHandle {
public:
    explicit StatementHandle(SQLHDBC dbc, bool utf8) {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_)))
            throw DatabaseError(Diagnostics(SQL_HANDLE_DBC, dbc, utf8));
    }
    ~StatementHandle() { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }
    StatementHandle(const StatementHandle&) = delete;
    StatementHandle& operator=(const StatementHandle&) = delete;
    SQLHSTMT get() const { return stmt_; }

private:
    SQLHSTMT stmt_ = SQL_NULL_HSTMT;
};

enum class Fetch { Integer, Float, Text, DateTime };

struct OdbcColumn {
    Fetch fetch;
    ColumnKind kind;  // SQLite data sources: what the declared type asks for
    // SQL Server pads a CHAR(n) value with spaces to n characters; it is read as it was
    // stored, as SQLite keeps it, so that no padding reaches a file or a statement.
    bool padded = false;
};

class OdbcConnection : public Connection {
public:
    OdbcConnection(SQLHENV env, SQLHDBC dbc, bool sqlite, const std::string& connectionString)
        : env_(env), dbc_(dbc), sqlite_(sqlite) {
        // A SQLite data source names its file with "Database=": no export may write over it,
        // as over a SQLite file opened directly.
        if (sqlite_) {
            const std::string file = ConnectionStringValue(connectionString, "Database");
            if (!file.empty())
                protected_ = std::make_unique<ProtectedFile>(
                    std::filesystem::absolute(Cp1252ToUtf8(file)).string(), "the open database " + file);
        }
    }
    ~OdbcConnection() override {
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
    }
    Dialect dialect() const override { return sqlite_ ? Dialect::Sqlite : Dialect::SqlServer; }

    ResultSet Run(const std::string& statement, bool wantRows) override {
        ResultSet result;
        CountStatement();
        if (!sqlite_) {
            Execute(statement, wantRows ? &result : nullptr);
            return result;
        }
        for (const SqliteStatement& step : TranslateToSqlite(statement)) {
            const std::string* chosen = &step.sql;
            if (!step.probe.empty()) {
                ResultSet probe;
                Execute(step.probe, &probe);
                chosen = probe.rows.empty() ? &step.otherwise : &step.sql;
            }
            // SQLite's driver runs one statement per call.
            for (const std::string& one : SplitStatements(*chosen)) Execute(one, wantRows ? &result : nullptr);
        }
        return result;
    }

private:
    [[noreturn]] void Fail(SQLSMALLINT type, SQLHANDLE handle) const {
        throw DatabaseError(Diagnostics(type, handle, sqlite_));
    }

    std::string ToEngine(const std::string& text) const { return sqlite_ ? Cp1252ToUtf8(text) : text; }
    std::string FromEngine(std::string text) const {
        if (!sqlite_) return text;
        for (unsigned char c : text)
            if (c & 0x80) return Utf8ToCp1252(text);
        return text;
    }

    // The ";"-separated statements of a translated text (it never holds ";" elsewhere but
    // inside literals, names and comments).
    static std::vector<std::string> SplitStatements(const std::string& sql) {
        std::vector<std::string> out;
        std::string current;
        char quote = 0;
        for (std::size_t i = 0; i < sql.size(); ++i) {
            const char c = sql[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '[') {
                quote = ']';
            } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
                const std::size_t end = sql.find('\n', i);
                const std::size_t stop = end == std::string::npos ? sql.size() : end;
                current.append(sql, i, stop - i);
                i = stop - 1;
                continue;
            } else if (c == ';') {
                out.push_back(std::move(current));
                current.clear();
                continue;
            }
            current += c;
        }
        out.push_back(std::move(current));
        std::vector<std::string> nonEmpty;
        for (auto& s : out)
            if (s.find_first_not_of(" \t\r\n") != std::string::npos) nonEmpty.push_back(std::move(s));
        return nonEmpty;
    }

    void Execute(const std::string& sql, ResultSet* result) {
        if (sql.find_first_not_of(" \t\r\n") == std::string::npos) return;
        StatementHandle stmt(dbc_, sqlite_);
        std::string text = ToEngine(sql);
        SQLRETURN rc = SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
        if (rc == SQL_NO_DATA) {
            // An update or delete that touched no rows. In a batch, the results of the
            // statements after it are still to come; a driver that has none to give (or
            // refuses to look) leaves it at that, as before.
            rc = SQLMoreResults(stmt.get());
            if (!SQL_SUCCEEDED(rc)) return;
        } else if (!SQL_SUCCEEDED(rc)) {
            Fail(SQL_HANDLE_STMT, stmt.get());
        }
        // A batch may give several results; the last one with columns is the one asked for.
        do {
            SQLSMALLINT columns = 0;
            if (!SQL_SUCCEEDED(SQLNumResultCols(stmt.get(), &columns))) Fail(SQL_HANDLE_STMT, stmt.get());
            if (columns > 0 && result) ReadResult(stmt.get(), columns, *result);
            rc = SQLMoreResults(stmt.get());
        } while (SQL_SUCCEEDED(rc));
        if (rc != SQL_NO_DATA) Fail(SQL_HANDLE_STMT, stmt.get());
    }

    OdbcColumn Describe(SQLHSTMT stmt, SQLUSMALLINT i, std::string& name) {
        SQLCHAR buffer[512] = {};
        SQLSMALLINT nameLength = 0, dataType = 0, decimals = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(SQLDescribeCol(stmt, i, buffer, static_cast<SQLSMALLINT>(sizeof buffer), &nameLength,
                                          &dataType, &size, &decimals, &nullable)))
            Fail(SQL_HANDLE_STMT, stmt);
        name = FromEngine(reinterpret_cast<const char*>(buffer));
        OdbcColumn c{Fetch::Text, ColumnKind::AsStored};
        switch (dataType) {
            case SQL_TYPE_TIMESTAMP:
            case SQL_TYPE_DATE:
            case SQL_TIMESTAMP:
            case SQL_DATE: c = {Fetch::DateTime, ColumnKind::DateTime}; break;
            case SQL_DECIMAL:
            case SQL_NUMERIC:
            case SQL_FLOAT:
            case SQL_REAL:
            case SQL_DOUBLE: c = {Fetch::Float, ColumnKind::Float}; break;
            case SQL_INTEGER:
            case SQL_SMALLINT:
            case SQL_TINYINT:
            case SQL_BIGINT:
            case SQL_BIT: c = {Fetch::Integer, ColumnKind::AsStored}; break;
            case SQL_CHAR:
            case SQL_WCHAR: c.padded = true; break;
            default: break;
        }
        if (sqlite_) {
            // SQLite's driver names each column's declared type; a column without one (an
            // expression) holds what each row holds, so it is read as text and typed by it.
            SQLCHAR typeName[128] = {};
            SQLSMALLINT typeLength = 0;
            SQLColAttribute(stmt, i, SQL_DESC_TYPE_NAME, typeName, static_cast<SQLSMALLINT>(sizeof typeName),
                            &typeLength, nullptr);
            const char* declared = reinterpret_cast<const char*>(typeName);
            c.kind = KindOfDeclaredType(declared);
            if (c.kind == ColumnKind::DateTime) c.fetch = Fetch::Text;  // parsed from the stored text
            else if (c.kind == ColumnKind::Float) c.fetch = Fetch::Float;
            else if (!*declared || c.fetch == Fetch::Text) c.fetch = Fetch::Text;
        }
        return c;
    }

    std::string GetText(SQLHSTMT stmt, SQLUSMALLINT i, bool& isNull) {
        std::string value;
        char chunk[4096];
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN rc = SQLGetData(stmt, i, SQL_C_CHAR, chunk, sizeof chunk, &indicator);
            if (rc == SQL_NO_DATA) break;
            if (!SQL_SUCCEEDED(rc)) Fail(SQL_HANDLE_STMT, stmt);
            if (indicator == SQL_NULL_DATA) {
                isNull = true;
                return {};
            }
            const std::size_t got = indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof chunk)
                                        ? sizeof chunk - 1
                                        : static_cast<std::size_t>(indicator);
            value.append(chunk, got);
            if (rc == SQL_SUCCESS) break;  // SQL_SUCCESS_WITH_INFO: more to come
        }
        isNull = false;
        return value;
    }

    // A text of a column without declared type from SQLite: the number it spells when it is
    // written the way SQLite writes numbers ("12", "-3", "12.5", "3.0"), else the text itself
    // (so "0012" stays a text).
    static Value TypedFromText(std::string text) {
        const char* s = text.c_str();
        const std::size_t digitsFrom = s[0] == '-' ? 1 : 0;
        if (text.size() > digitsFrom && text.size() < 24) {
            const std::size_t dot = text.find('.');
            const bool digitsOnly = text.find_first_not_of("0123456789.", digitsFrom) == std::string::npos;
            if (digitsOnly && dot == std::string::npos) {
                const long long v = std::strtoll(s, nullptr, 10);
                if (std::to_string(v) == text) return Value::OfInteger(v);
            } else if (digitsOnly && dot > digitsFrom && dot + 1 < text.size() &&
                       text.find('.', dot + 1) == std::string::npos &&
                       (text[digitsFrom] != '0' || dot == digitsFrom + 1) &&
                       (text.back() != '0' || text.size() == dot + 2)) {
                return Value::OfFloat(std::strtod(s, nullptr));
            }
        }
        return Value::OfText(std::move(text));
    }

    Value ReadValue(SQLHSTMT stmt, SQLUSMALLINT i, const OdbcColumn& c, bool untyped) {
        SQLLEN indicator = 0;
        switch (c.fetch) {
            case Fetch::Integer: {
                SQLBIGINT v = 0;
                if (!SQL_SUCCEEDED(SQLGetData(stmt, i, SQL_C_SBIGINT, &v, sizeof v, &indicator))) Fail(SQL_HANDLE_STMT, stmt);
                if (indicator == SQL_NULL_DATA) return Value::Null();
                return c.kind == ColumnKind::Float ? Value::OfFloat(static_cast<double>(v)) : Value::OfInteger(v);
            }
            case Fetch::Float: {
                double v = 0;
                if (!SQL_SUCCEEDED(SQLGetData(stmt, i, SQL_C_DOUBLE, &v, sizeof v, &indicator))) Fail(SQL_HANDLE_STMT, stmt);
                if (indicator == SQL_NULL_DATA) return Value::Null();
                return Value::OfFloat(v);
            }
            case Fetch::DateTime: {
                SQL_TIMESTAMP_STRUCT ts{};
                if (!SQL_SUCCEEDED(SQLGetData(stmt, i, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator)))
                    Fail(SQL_HANDLE_STMT, stmt);
                if (indicator == SQL_NULL_DATA) return Value::Null();
                DateTime d;
                d.year = ts.year;
                d.month = ts.month;
                d.day = ts.day;
                d.hour = ts.hour;
                d.minute = ts.minute;
                d.second = ts.second;
                d.millisecond = static_cast<int>(ts.fraction / 1000000);
                return Value::OfDateTime(d);
            }
            case Fetch::Text: {
                bool isNull = false;
                std::string text = GetText(stmt, i, isNull);
                if (isNull) return Value::Null();
                if (c.kind == ColumnKind::DateTime) {
                    DateTime d;
                    if (ParseDateTimeText(text, d)) return Value::OfDateTime(d);
                }
                if (c.padded) text.erase(text.find_last_not_of(' ') + 1);
                if (untyped) return TypedFromText(FromEngine(std::move(text)));
                return Value::OfText(FromEngine(std::move(text)));
            }
        }
        return Value::Null();
    }

    void ReadResult(SQLHSTMT stmt, SQLSMALLINT count, ResultSet& result) {
        ResultSet current;
        std::vector<OdbcColumn> columns;
        std::vector<bool> untyped;
        const std::size_t n = static_cast<std::size_t>(count);
        columns.reserve(n);
        current.columns.resize(n);
        for (SQLUSMALLINT i = 1; i <= n; ++i) {
            columns.push_back(Describe(stmt, i, current.columns[i - 1]));
            untyped.push_back(sqlite_ && columns.back().fetch == Fetch::Text && columns.back().kind == ColumnKind::AsStored &&
                              !HasDeclaredType(stmt, i));
        }
        MakeColumnNamesUnique(current.columns);
        SQLRETURN rc;
        while (SQL_SUCCEEDED(rc = SQLFetch(stmt))) {
            current.rows.BeginRow();
            for (SQLUSMALLINT i = 1; i <= n; ++i) current.rows.Add(ReadValue(stmt, i, columns[i - 1], untyped[i - 1]));
            current.rows.EndRow();
        }
        if (rc != SQL_NO_DATA) Fail(SQL_HANDLE_STMT, stmt);
        result = std::move(current);
    }

    static bool HasDeclaredType(SQLHSTMT stmt, SQLUSMALLINT i) {
        SQLCHAR typeName[128] = {};
        SQLSMALLINT typeLength = 0;
        SQLColAttribute(stmt, i, SQL_DESC_TYPE_NAME, typeName, static_cast<SQLSMALLINT>(sizeof typeName), &typeLength,
                        nullptr);
        return typeName[0] != 0;
    }

    SQLHENV env_;
    SQLHDBC dbc_;
    bool sqlite_;
    std::unique_ptr<ProtectedFile> protected_;
};

}  // namespace

std::unique_ptr<Connection> OpenOdbc(const std::string& connectionString) {
    std::string driverString = connectionString;
    const bool sqlite = TakeSqliteDialect(driverString);
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw DatabaseError("ODBC: cannot allocate an environment");
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        throw DatabaseError("ODBC: cannot allocate a connection");
    }
    // The library's Windows-1252 text; drivers read their connection strings as UTF-8.
    std::string text = Cp1252ToUtf8(driverString);
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                          static_cast<SQLSMALLINT>(text.size()), out, sizeof out, &outLength,
                                          SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        const std::string message = Diagnostics(SQL_HANDLE_DBC, dbc, sqlite);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        throw DatabaseError("Cannot connect through ODBC: " + message);
    }
    auto connection = std::make_unique<OdbcConnection>(env, dbc, sqlite, driverString);
    // The statements compare date-times with 'yyyy-mm-dd' literals, which SQL Server reads by
    // the login's date format: under a day-first language it would take 2024-03-01 for the
    // third of January. Year, month, day for the whole session.
    if (!sqlite) {
        try {
            connection->Run("SET DATEFORMAT ymd", false);
        } catch (const DatabaseError&) {
            // Not SQL Server after all (a test driver on the SQL Server road): nothing to set.
        }
    }
    return connection;
}

}  // namespace vandrel::db
