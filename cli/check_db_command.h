#pragma once
// vandrel check-db [--db CONNECTION] [--fix-dates]
#include <string>
#include <vector>

namespace vandrel::cli {

// Reports the rows the exports cannot see (date-times not in the stored form, NULL keys),
// per table and column; with --fix-dates first rewrites the dates that have one reading.
// The arguments are those after the command word. Returns the exit code: 0 every row can be
// seen, 1 rows cannot be seen (or the check failed), 2 wrong usage.
int RunCheckDbCommand(const std::vector<std::string>& args);

}  // namespace vandrel::cli
