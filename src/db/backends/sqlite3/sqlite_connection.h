#pragma once
#include <memory>
#include <string>

#include "db/session.h"

namespace vandrel::db {
// Opens (creating when missing) a SQLite database file.
std::unique_ptr<Connection> OpenSqlite(const std::string& path);
}  // namespace vandrel::db
