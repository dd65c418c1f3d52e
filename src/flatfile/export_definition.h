#pragma once
// The export definition of the item, sales and sales-per-day exports: a folder per export
// under the host directory's "EXPORT" folder, holding "utdata.txt". It names the separator,
// the header, prefix and suffix lines, the yes/no words, the number, date and time formats,
// and for every value an export can produce the column it appears at ("-1": not exported).
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/ini.h"
#include "host/export_window.h"

namespace vandrel::flatfile {

struct ExportDefinition {
    std::string name;
    std::string path;           // of utdata.txt
    IniFile file;               // the definition, for each export's own keys

    std::string separator;      // after every exported value; never empty
    std::string header;         // first line of the file when not empty
    std::string yesWord = "J";
    std::string noWord = "N";
    std::string barcodeSeparator = ",";
    std::string decimalFormat = "0.00";
    std::string prefix;
    std::string suffix;
    std::string dateFormat = "yyyy-mm-dd";
    std::string dateSeparator = "-";
    std::string timeFormat = "hh:mm";

    // From the host configuration file tembra.ini.
    std::string terminalId = "0";   // [NATVERK] Klient_ID
    std::string exportId;           // [EXPORTFTGTRANS] FILNAMN

    // One of the export's own settings.
    std::string Setting(std::string_view section, std::string_view key, std::string_view fallback = "") const {
        return file.Read(section, key, fallback);
    }
    // The column text of a value's key: "-1" when the definition does not name it.
    std::string Column(std::string_view section, std::string_view key) const { return file.Read(section, key, "-1"); }

    // The yes word when the database text is exactly "J", the no word for anything else.
    const std::string& Flag(std::string_view databaseText) const { return databaseText == "J" ? yesWord : noWord; }
    // An amount or quantity in the decimal format.
    std::string Amount(double value) const;
    // A note-like value: CR, LF and the separator become blanks, so it stays one field.
    std::string OneField(std::string text) const;
};

// Between the separator check and the remaining settings the sales exports ask for missing
// dates; returning false stops the export there.
using AskBeforeSettings = std::function<bool()>;

// Reads EXPORT/<definitionName>/utdata.txt under the host directory and the host's tembra.ini.
// A missing file, a missing separator or a barcode separator equal to the separator is shown
// as a warning and gives no definition: the export stops and writes nothing. Sets the
// process date separator, which stays set after the export.
std::optional<ExportDefinition> ReadDefinition(TF_Vandrel& window, const std::string& hostDirectory,
                                               const std::string& definitionName,
                                               const AskBeforeSettings& askBeforeSettings = {});

// An error while the rows are processed ends the export once, in an error box; the lines
// collected so far are dropped and no file is written.
void ShowExportError(TF_Vandrel& window, const std::exception& error);

}  // namespace vandrel::flatfile
