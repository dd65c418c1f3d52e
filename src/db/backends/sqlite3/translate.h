#pragma once
// The library's statements are written in SQL Server's dialect. This turns one statement
// (as the query object sends it: lines joined by CR LF, Windows-1252) into what SQLite runs.
// It works on tokens, so string literals, [bracketed] and "quoted" names and comments are
// never touched by a rewrite meant for the SQL around them.
#include <string>
#include <string_view>

namespace vandrel::db {

// A translated statement. SQL Server's control flow "IF [NOT] EXISTS (probe) a ELSE b" has
// no SQLite counterpart, so it comes back as a probe that the connection runs first.
struct SqliteStatement {
    std::string probe;             // empty: run `sql` unconditionally
    bool probeNegated = false;     // IF NOT EXISTS
    std::string sql;               // the statement, or the branch taken when the probe holds
    std::string otherwise;         // the ELSE branch (empty: nothing)
};

// Raises DatabaseError for a construct that cannot be translated (an unbalanced IF, say).
SqliteStatement TranslateToSqlite(std::string_view sqlServerText);

}  // namespace vandrel::db
