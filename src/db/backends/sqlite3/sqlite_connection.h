#pragma once
#include <memory>
#include <string>

#include "db/session.h"

namespace vandrel::db {
// Opens a SQLite database file (a library text, Windows-1252); a missing file is created
// only when createMissing is set, otherwise it is a DatabaseError.
std::unique_ptr<Connection> OpenSqlite(const std::string& path, bool createMissing);
}  // namespace vandrel::db
