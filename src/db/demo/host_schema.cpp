/*
 * Splits the host schema script compiled into the library into single statements and runs them on
 * a connection. HostSchemaStatements reads the script line by line, closes a statement at each
 * line that is only "GO" (in any case), and drops blank lines and lines starting with "--".
 * RunHostSchema sends the statements in script order, and ApplyHostSchema wraps that in one
 * transaction, so a failing table leaves none of the schema behind.
 */
#include "db/demo/demo_shop.h"
#include "db/demo/host_schema_sql.h"
#include "db/query.h"

#include <sstream>

namespace vandrel::demo {
namespace {

std::string Trimmed(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

bool IsGo(const std::string& trimmed) {
    return trimmed.size() == 2 && (trimmed[0] == 'G' || trimmed[0] == 'g') && (trimmed[1] == 'O' || trimmed[1] == 'o');
}

}  // namespace

std::vector<std::string> HostSchemaStatements() {
    std::vector<std::string> statements;
    std::istringstream script(kHostSchemaSql);
    std::string line, current;
    while (std::getline(script, line)) {
        const std::string trimmed = Trimmed(line);
        if (IsGo(trimmed)) {
            if (!current.empty()) statements.push_back(current);
            current.clear();
            continue;
        }
        // Only whole comment lines are dropped; a "--" comment after code on the same line stays
        // in the statement.
        if (trimmed.empty() || trimmed.starts_with("--")) continue;
        if (!current.empty()) current += "\r\n";
        current += line;
    }
    // The script's last statement needs no closing GO, so whatever is left is sent as well.
    if (!Trimmed(current).empty()) statements.push_back(current);
    return statements;
}

void RunHostSchema(db::Connection& connection) {
    for (const std::string& statement : HostSchemaStatements()) connection.Run(statement, false);
}

void ApplyHostSchema(db::Session& session) {
    // One transaction: one commit for the whole schema, not one per table.
    db::InTransaction(session.connection(), [&] { RunHostSchema(session.connection()); });
}

}  // namespace vandrel::demo
