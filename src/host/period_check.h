#pragma once
// The cheap part of the database check (db/stored_forms.h) that every export of a period
// runs before it reads: the user hears of rows the period's comparisons would miss instead
// of getting a file without them.
#include <string_view>
#include <vector>

#include "db/stored_forms.h"
#include "host/export_window.h"

namespace vandrel {

// Checks the tables the export reads for the period fromIso to toIso ('yyyy-mm-dd', as
// PeriodDateForSql gives them) on the current session, and shows one warning (a message box,
// or a line on stderr) naming each table and column, the rows left out and what to run.
// Never raises and never stops the export: a check that cannot run says nothing.
void WarnAboutRowsThePeriodMisses(TF_Vandrel& window, const std::vector<db::PeriodTable>& tables,
                                  std::string_view fromIso, std::string_view toIso);

}  // namespace vandrel
