/*
 * Tells whether the ODBC backend can run, which needs its driver file, and builds a connection
 * string for either backend.
 */
#include "support/backends.h"

#include <filesystem>

namespace vandrel::test {

bool SqliteOdbcDriverInstalled() { return std::filesystem::exists(kSqliteOdbcDriver); }

std::string BackendConnectionString(const std::string& backend, const std::string& file) {
    if (backend == "sqlite") return "sqlite:" + file;
    // Any backend other than "sqlite" gets this ODBC string, which reaches the same file through
    // the SQLite driver.
    return std::string("odbc:Driver=") + kSqliteOdbcDriver + ";Database=" + file + ";VandrelDialect=SQLite;";
}

}  // namespace vandrel::test
