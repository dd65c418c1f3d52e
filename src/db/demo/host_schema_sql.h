#pragma once
// The text of src/db/schema/host_schema.sql, compiled into the library.
#include <functional>
#include <string>
#include <vector>

#include "db/session.h"

namespace vandrel::demo {

extern const char* const kHostSchemaSql;

// The script's statements, one per entry: split at lines holding only "GO", with comment
// lines and blank lines left out.
std::vector<std::string> HostSchemaStatements();

// Runs the statements on the connection, in whatever transaction is open.
void RunHostSchema(db::Connection& connection);

}  // namespace vandrel::demo
