#pragma once
#include <memory>
#include <string>

#include "db/session.h"

namespace vandrel::db {
// Connects through unixODBC. "VandrelDialect=SQLite" in the string (removed before the
// driver sees it) marks a SQLite data source, whose statements are translated.
std::unique_ptr<Connection> OpenOdbc(const std::string& connectionString);
}  // namespace vandrel::db
