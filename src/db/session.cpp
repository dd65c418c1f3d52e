/*
 * Opens sessions by the scheme before the first colon of the connection string, handing the rest
 * to the SQLite or ODBC backend. Keeps the process-wide default and current sessions in one
 * function-local static. ResolveDatabase maps the single known database name onto the current
 * session.
 */
#include "db/session.h"

#include "common/errors.h"
#include "db/backends/odbc/odbc_connection.h"
#include "db/backends/sqlite3/sqlite_connection.h"

namespace vandrel::db {
namespace {

struct SessionSlots {
    std::shared_ptr<Session> defaultSession;
    std::shared_ptr<Session> currentSession;
};

// A function-local static is built on first use, so it is ready even when called during the static
// initialization of other objects.
SessionSlots& Slots() {
    static SessionSlots slots;
    return slots;
}

}  // namespace

Session::Session(std::unique_ptr<Connection> connection, std::string connectionString)
    : connection_(std::move(connection)), connectionString_(std::move(connectionString)) {}

std::shared_ptr<Session> Session::Open(const std::string& connectionString, MissingDatabase missing) {
    // Only the first colon splits, so 'sqlite:C:/shop.db' gives scheme "sqlite" and path
    // "C:/shop.db". With no colon, the scheme is empty and the error below is raised.
    const auto colon = connectionString.find(':');
    const std::string scheme = colon == std::string::npos ? "" : connectionString.substr(0, colon);
    const std::string rest = colon == std::string::npos ? "" : connectionString.substr(colon + 1);
    if (scheme == "sqlite")
        return std::make_shared<Session>(OpenSqlite(rest, missing == MissingDatabase::Create), connectionString);
    if (scheme == "odbc")
        return std::make_shared<Session>(OpenOdbc(rest), connectionString);
    throw DatabaseError("Unknown connection string \"" + connectionString +
                        "\": expected sqlite:PATH or odbc:<ODBC connection string>");
}

std::shared_ptr<Session> DefaultSession() { return Slots().defaultSession; }
void SetDefaultSession(std::shared_ptr<Session> session) { Slots().defaultSession = std::move(session); }
std::shared_ptr<Session> CurrentSession() { return Slots().currentSession; }
void SetCurrentSession(std::shared_ptr<Session> session) { Slots().currentSession = std::move(session); }

// Resolves to the current session, never the default one.
std::shared_ptr<Session> ResolveDatabase(const std::string& databaseName) {
    if (databaseName != "Database")
        throw DatabaseError("Unknown database: " + databaseName);
    auto session = CurrentSession();
    if (!session) throw DatabaseError("Database \"Database\" is not connected");
    return session;
}

}  // namespace vandrel::db
