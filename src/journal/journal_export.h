#pragma once
// The Swedish journal-memory export (ExportAvJournalminne): every register event, day
// report, article registration and receipt of a period as one XML file.
#include <cstdint>
#include <string>

#include "host/export_window.h"

namespace vandrel::journal {

// Library settings of the journal export, process-wide: the register model the host runs
// on, a family text and a model code; and how the receipts and the day reports' rows are
// read: set by set (the default), or each receipt and report with statements of its own (the
// reference to compare with; the same file, far more statements).
struct JournalSettings {
    std::string modelFamily;
    std::string modelCode;
    bool perReceiptReading = false;
};
JournalSettings& Settings();

// The model text of the file: "S " and the code on a Sharp register, otherwise "Pellox".
std::string ModelText(const JournalSettings& settings);

// The routine behind ExportXMLJournal. The file is written as it is produced and replaces
// outputPath at the end. A section that fails leaves its lines, closed, and an error event,
// and the export goes on; only a failure before the file starts (a bound that is no date, the
// day-report tables, the company flag) or of writing the file passes on, and then no file is
// written.
void ExportXMLJournal(TF_Vandrel& window, const std::string& startDate, const std::string& endDate,
                      const std::string& outputPath, std::int32_t terminal);

}  // namespace vandrel::journal
