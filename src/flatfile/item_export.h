#pragma once
#include <string>

#include "host/export_window.h"

namespace vandrel::flatfile {
// The routine behind ExportItems: one line per article, laid out by the export definition.
void ExportItems(TF_Vandrel& window, const std::string& hostDirectory,
                 const std::string& definitionName, const std::string& outputPath);
}  // namespace vandrel::flatfile
