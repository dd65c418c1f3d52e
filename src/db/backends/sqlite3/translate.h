#pragma once
// The library's statements are written in SQL Server's dialect. This turns one statement
// text (as the query object sends it: lines joined by CR LF, Windows-1252) into what SQLite
// runs. It works on tokens, so string literals, [bracketed] and "quoted" names and comments
// are never touched by a rewrite meant for the SQL around them.
#include <string>
#include <string_view>
#include <vector>

namespace vandrel::db {

// One translated statement. SQL Server's control flow "IF condition a [ELSE b]" has no SQLite
// counterpart, so it comes back as a probe ("SELECT 1 WHERE condition") that the connection
// runs first: a row means `sql` runs, none means `otherwise` runs.
struct SqliteStatement {
    std::string probe;      // empty: run `sql` unconditionally
    std::string sql;        // the statement, or the branch taken when the probe gives a row
    std::string otherwise;  // the ELSE branch (empty: nothing)
};

// The statements of a text, in order (several when the text holds several, separated by ";").
// Raises DatabaseError for an IF without a statement to run.
std::vector<SqliteStatement> TranslateToSqlite(std::string_view sqlServerText);

}  // namespace vandrel::db
