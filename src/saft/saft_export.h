#pragma once
#include <string>
#include <vector>

#include "host/export_window.h"

namespace vandrel::saft {

// Library settings of the SAF-T export, process-wide.
struct SaftSettings {
    // Write a file that validates against the official schema (off: the document as the
    // system has always written it).
    bool schemaStrict = false;
};
SaftSettings& Settings();

// The routine behind ExportSAFT: writes the SAF-T Cash Register file for the date range to
// outputPath. The file is written as it is produced and replaces outputPath at the end; when
// an error stops the export, what was written so far is saved as "<outputPath>.incomplete",
// outputPath is left as it was, and the error passes on. A bound that is no date (in the
// regional short date format or yyyy-mm-dd) is an InputError before anything is written.
void ExportSAFT(TF_Vandrel& window, const std::string& fromDate, const std::string& toDate,
                const std::string& outputPath);

// Makes sure the day-report tables DagsRapport and DagsRapportRader exist, creating them when
// missing. True when they exist or were created; never raises, never reports.
bool EnsureDayReportTables(TF_Vandrel& window);

// TerminalList: the registers that sold, took returns or sold tickets in the range, in order
// of first appearance (sales, then returns, then ticket records), each once, as the texts the
// database gives. A query that fails passes on, or is passed over when asked (the journal).
// Used by the SAF-T and journal exports, in the query qu_Slask.
std::vector<std::string> TerminalList(TF_Vandrel& window, const std::string& fromDate,
                                      const std::string& toDate, bool passOverFailingQuery = false);

}  // namespace vandrel::saft
