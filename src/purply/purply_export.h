#pragma once
// The Purply export: every receipt of a date range as a JSON text for the Purply loyalty
// service (receipt id, customer, time, payment means, totals, origin, one product entry per
// sold or returned line), gathered into one JSON file.
#include <string>
#include <vector>

#include "db/query.h"
#include "host/export_window.h"
#include "saft/payment_means.h"

namespace vandrel::purply {

// Library settings of the Purply export, process-wide.
struct PurplySettings {
    // Where the receipt texts go (a library text). Empty: "purply.json" in the program
    // directory, since the entry point names no destination.
    std::string outputPath;
};
PurplySettings& Settings();

// The file the export writes with the current settings.
std::string OutputPath();

// The routine behind PurplyExportTransactions: writes the receipts sold from `fromDate` to
// `toDate` to OutputPath(), as one JSON array holding each receipt's text, UTF-8 with CR LF
// line ends, replacing the file only when the whole period was read.
void PurplyExportTransactions(TF_Vandrel& window, const std::string& fromDate,
                              const std::string& toDate, const std::string& locationId,
                              const std::string& systemId);

// Fills `list` (emptied first) with the payment means of receipt `receiptNr`, by name, and
// appends their "payment_details" entries to `lines`. Runs in `query`; payment group names
// are looked up in `lookup`.
void NamedPaymentBreakdown(db::Query& query, db::Query& lookup, saft::PaymentMeansList& list,
                           const std::string& receiptNr, std::vector<std::string>& lines);

}  // namespace vandrel::purply
