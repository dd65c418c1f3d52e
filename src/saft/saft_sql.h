#pragma once
// Values the SAF-T statements paste into SQL text.
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "db/query.h"

namespace vandrel::saft {

// A value pasted into a statement as a number (terminal ids, receipt numbers, line ids): the
// shared rule of common/text.h.
using vandrel::SqlNumber;

// The date comparison of the export's statements: ConvertDateCondition(column + op + 'date'),
// the date text between apostrophes with its apostrophes doubled.
std::string DateCondition(std::string_view columnAndOperator, std::string_view date);

// The query cycle: close, clear, add the statement's lines, open.
void OpenQuery(db::Query& query, const std::vector<std::string>& lines);
// The same for a statement that returns no rows.
void ExecQuery(db::Query& query, const std::vector<std::string>& lines);

}  // namespace vandrel::saft
