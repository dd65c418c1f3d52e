#include "db/backends/odbc/odbc_connection.h"

#include "common/errors.h"

namespace vandrel::db {
std::unique_ptr<Connection> OpenOdbc(const std::string&) {
    throw DatabaseError("ODBC is not built yet");
}
}  // namespace vandrel::db
