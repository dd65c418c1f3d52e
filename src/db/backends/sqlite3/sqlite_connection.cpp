#include "db/backends/sqlite3/sqlite_connection.h"

#include <sqlite3.h>

#include "common/codec.h"
#include "common/errors.h"

namespace vandrel::db {
namespace {

// First cut: statements pass untranslated and values come back by their storage class.
class SqliteConnection : public Connection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    ~SqliteConnection() override { sqlite3_close_v2(db_); }
    Dialect dialect() const override { return Dialect::Sqlite; }

    ResultSet Run(const std::string& statement, bool wantRows) override {
        const std::string sql = Cp1252ToUtf8(statement);
        ResultSet result;
        const char* tail = sql.c_str();
        while (tail && *tail) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db_, tail, -1, &stmt, &tail) != SQLITE_OK)
                throw DatabaseError(Utf8ToCp1252(sqlite3_errmsg(db_)));
            if (!stmt) continue;
            ResultSet current;
            const int n = sqlite3_column_count(stmt);
            for (int i = 0; i < n; ++i) current.columns.push_back(Utf8ToCp1252(sqlite3_column_name(stmt, i)));
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                std::vector<Value> row;
                for (int i = 0; i < n; ++i) {
                    switch (sqlite3_column_type(stmt, i)) {
                        case SQLITE_INTEGER: row.push_back(Value::OfInteger(sqlite3_column_int64(stmt, i))); break;
                        case SQLITE_FLOAT: row.push_back(Value::OfFloat(sqlite3_column_double(stmt, i))); break;
                        case SQLITE_NULL: row.push_back(Value::Null()); break;
                        default: row.push_back(Value::OfText(Utf8ToCp1252(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)))));
                    }
                }
                current.rows.push_back(std::move(row));
            }
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE) throw DatabaseError(Utf8ToCp1252(sqlite3_errmsg(db_)));
            if (n > 0) result = std::move(current);
        }
        if (!wantRows) result = {};
        return result;
    }

private:
    sqlite3* db_;
};

}  // namespace

std::unique_ptr<Connection> OpenSqlite(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        throw DatabaseError("Cannot open database " + path + ": " + message);
    }
    return std::make_unique<SqliteConnection>(db);
}

}  // namespace vandrel::db
