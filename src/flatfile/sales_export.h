#pragma once
#include <string>

#include "host/export_window.h"

namespace vandrel::flatfile {
// The routine behind ExportSales: one line per sold and per returned article row of a
// period, laid out by the export definition. Without a from date it asks for the period.
void ExportSales(TF_Vandrel& window, const std::string& hostDirectory, const std::string& definitionName,
                 const std::string& outputPath, const std::string& fromDate, const std::string& untilDate);
}  // namespace vandrel::flatfile
