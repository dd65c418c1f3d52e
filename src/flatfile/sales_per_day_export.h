#pragma once
#include <string>

#include "host/export_window.h"

namespace vandrel::flatfile {
// The routine behind ExportSalesPerDay: the net amount and VAT of each day's sales minus
// returns, per item group, per supplier or per both, laid out by the export definition.
// Without a from date it asks for the period.
void ExportSalesPerDay(TF_Vandrel& window, const std::string& hostDirectory, const std::string& definitionName,
                       const std::string& outputPath, const std::string& fromDate, const std::string& untilDate);
}  // namespace vandrel::flatfile
