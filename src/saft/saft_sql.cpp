/*
 * Builds SQL pieces for the SAF-T export: a quoted date comparison, and a reload-then-run cycle
 * that reuses one query object for each statement.
 */
#include "saft/saft_sql.h"

#include "common/errors.h"
#include "common/text.h"

namespace vandrel::saft {

std::string DateCondition(std::string_view columnAndOperator, std::string_view date) {
    return ConvertDateCondition(std::string(columnAndOperator) + SqlQuoted(date));
}

namespace {
void Fill(db::Query& query, const std::vector<std::string>& lines) {
    // Closing before clearing lets a query that still holds an earlier result take the new text.
    query.Close();
    query.Clear();
    for (const std::string& line : lines) query.Add(line);
}
}  // namespace

void OpenQuery(db::Query& query, const std::vector<std::string>& lines) {
    Fill(query, lines);
    query.Open();
}

void ExecQuery(db::Query& query, const std::vector<std::string>& lines) {
    Fill(query, lines);
    query.ExecSQL();
}

}  // namespace vandrel::saft
