#pragma once
#include <string>

#include "host/export_window.h"

namespace vandrel::saft {

// Library settings of the SAF-T export, process-wide.
struct SaftSettings {
    // Write a file that validates against the official schema (off: the document as the
    // system has always written it).
    bool schemaStrict = false;
};
SaftSettings& Settings();

// The routine behind ExportSAFT.
void ExportSAFT(TF_Vandrel& window, const std::string& fromDate, const std::string& toDate,
                const std::string& outputPath);

}  // namespace vandrel::saft
