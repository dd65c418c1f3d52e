#pragma once
// The two backends the suites run on: the embedded SQLite file, and the ODBC path (unixODBC
// with the SQLite ODBC driver, a SQLite data source that is translated like the embedded one).
#include <string>

namespace vandrel::test {

// The SQLite ODBC driver of Debian's libsqliteodbc package.
constexpr const char* kSqliteOdbcDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
bool SqliteOdbcDriverInstalled();

// The connection string of the SQLite file `file` through `backend`: "sqlite" or "odbc".
std::string BackendConnectionString(const std::string& backend, const std::string& file);

}  // namespace vandrel::test
