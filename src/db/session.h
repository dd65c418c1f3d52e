#pragma once
// The seam between the library and the shop database. A Session is one open connection,
// opened from a connection string:
//   sqlite:PATH                      the embedded default (SQLite file)
//   odbc:<ODBC connection string>    Microsoft SQL Server through unixODBC (FreeTDS); add
//                                    "VandrelDialect=SQLite;" to run against SQLite's ODBC
//                                    driver (tests)
// The library's statements are SQL Server's dialect; a SQLite connection translates them.
#include <memory>
#include <string>
#include <vector>

#include "db/row_store.h"
#include "db/value.h"

namespace vandrel::db {

enum class Dialect { SqlServer, Sqlite };

// A fully read result: column names (already made unique with "_1", "_2" …) and rows.
struct ResultSet {
    std::vector<std::string> columns;
    RowStore rows;
};

// What a backend provides. Statement texts and values are Windows-1252 here; the backend
// converts to and from its engine's encoding.
class Connection {
public:
    virtual ~Connection() = default;
    virtual Dialect dialect() const = 0;
    // Runs a statement (in SQL Server's dialect, translated by the backend when needed).
    // With wantRows the rows of the (last) result are returned. Raises DatabaseError with
    // the engine's message.
    virtual ResultSet Run(const std::string& statement, bool wantRows) = 0;
};

// What opening an SQLite file that is not there does: create it (the demo shop, tests) or
// fail (every export: a mistyped path must not become an empty shop).
enum class MissingDatabase { Create, Fail };

class Session {
public:
    // Raises DatabaseError for a malformed connection string or a database that cannot be
    // opened. The connection string is a library text (Windows-1252).
    static std::shared_ptr<Session> Open(const std::string& connectionString,
                                         MissingDatabase missing = MissingDatabase::Create);

    explicit Session(std::unique_ptr<Connection> connection, std::string connectionString);
    Dialect dialect() const { return connection_->dialect(); }
    Connection& connection() { return *connection_; }
    const std::string& connectionString() const { return connectionString_; }

private:
    std::unique_ptr<Connection> connection_;
    std::string connectionString_;
};

// The process-wide default and current session. During an entry-point call they are the
// host's; the frame swaps them and restores the previous ones on every way out.
std::shared_ptr<Session> DefaultSession();
void SetDefaultSession(std::shared_ptr<Session> session);
std::shared_ptr<Session> CurrentSession();
void SetCurrentSession(std::shared_ptr<Session> session);

// The session behind a database name; only "Database" is known, resolving to the current
// session. Raises DatabaseError when there is none.
std::shared_ptr<Session> ResolveDatabase(const std::string& databaseName);

}  // namespace vandrel::db
