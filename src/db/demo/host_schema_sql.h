#pragma once
// The text of src/db/schema/host_schema.sql, compiled into the library.
#include <string>
#include <vector>

namespace vandrel::demo {

extern const char* const kHostSchemaSql;

// The script's statements, one per entry: split at lines holding only "GO", with comment
// lines and blank lines left out.
std::vector<std::string> HostSchemaStatements();

}  // namespace vandrel::demo
