/*
 * Reads an export definition from its utdata.txt and the host's tembra.ini, and provides the
 * helpers the exports use to write single values. ReadDefinition runs in a set order. It checks
 * the folder name, the file and the separator, may call the caller's question, then reads the
 * remaining settings with their defaults and checks the two separators against each other. Each
 * stop shows a warning and returns no definition. Amount and OneField format one value by the
 * definition's settings.
 */
#include "flatfile/export_definition.h"

#include <filesystem>

#include "common/paths.h"
#include "common/regional.h"
#include "common/text.h"

namespace vandrel::flatfile {
namespace {

// "tab" in any letter case stands for the TAB character.
std::string TabOr(std::string value) {
    // OR-ing with 0x20 lowers an ASCII capital and leaves a small letter, so "TAB", "Tab" and
    // "tab" all match; any other text, including an empty one, is kept as it is.
    if (value.size() == 3 && (value[0] | 0x20) == 't' && (value[1] | 0x20) == 'a' && (value[2] | 0x20) == 'b')
        return "\t";
    return value;
}

// One folder name: not empty, no directory separator of either platform, not "." or "..".
bool IsFolderName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

std::string ExportDefinition::Amount(double value) const { return FormatAmount(decimalFormat, value); }

std::string ExportDefinition::OneField(std::string text) const {
    // CR and LF are turned into blanks one by one, so "a\r\nb" becomes "a  b" with two blanks.
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    // An empty separator is skipped; a definition returned by ReadDefinition never has one.
    if (!separator.empty()) ReplaceText(separator, text, " ", true);
    return text;
}

std::optional<ExportDefinition> ReadDefinition(TF_Vandrel& window, const std::string& hostDirectory,
                                               const std::string& definitionName,
                                               const AskBeforeSettings& askBeforeSettings) {
    // Both file paths below are built on this prefix, so the host directory may be given with or
    // without its trailing backslash.
    const std::string hostDir = WithTrailingBackslash(hostDirectory);
    // A definition is named by its folder in EXPORT; a path ("../../x", "/etc") would read a
    // file outside it.
    if (!IsFolderName(definitionName)) {
        window.ShowFailure(ui::MessageKind::Warning, "Export: \"" + definitionName +
                                                         "\" is not the name of a definition folder in " + hostDir +
                                                         "EXPORT");
        return std::nullopt;
    }
    ExportDefinition def;
    def.name = definitionName;
    def.path = hostDir + "EXPORT/" + definitionName + "/utdata.txt";

    std::error_code ec;
    // A failed check counts as a missing file, and so does a folder or other non-regular entry in
    // its place.
    if (!std::filesystem::is_regular_file(NativePath(def.path), ec)) {
        window.ShowFailure(ui::MessageKind::Warning, "Export: " + def.path + " Doesnt exist!");
        return std::nullopt;
    }
    def.file = IniFile::Load(def.path);

    const IniFile host = IniFile::Load(hostDir + "tembra.ini");
    // A missing key gives terminalId "0" and an empty exportId.
    def.terminalId = host.Read("NATVERK", "Klient_ID", "0");
    def.exportId = host.Read("EXPORTFTGTRANS", "FILNAMN", "");

    def.separator = def.file.Read("GENERAL", "SEPARATOR", "");
    // This is checked on the text as read, before "tab" becomes TAB, so only a missing or empty
    // SEPARATOR stops here.
    if (def.separator.empty()) {
        window.ShowFailure(ui::MessageKind::Warning,
                           "Export: " + definitionName +
                               " Missing one or more important instructions, please check exportfile: " + def.path);
        return std::nullopt;
    }

    // The question comes after the checks that need no answer and before the other settings are
    // read, so a rejected definition never asks. An empty function asks nothing.
    if (askBeforeSettings && !askBeforeSettings()) return std::nullopt;

    def.header = def.file.Read("HEADER", "HEADER", "");
    def.yesWord = def.file.Read("GENERAL", "YESVALUE", "J");
    def.noWord = def.file.Read("GENERAL", "NOVALUE", "N");
    def.barcodeSeparator = def.file.Read("GENERAL", "ALTERNATIVEBARCODE", ",");
    def.decimalFormat = def.file.Read("GENERAL", "DECIMALFORMAT", "0.00");
    def.prefix = def.file.Read("PREFIX", "PREFIX", "");
    def.suffix = def.file.Read("SUFFIX", "SUFFIX", "");
    def.dateFormat = def.file.Read("GENERAL", "DATEFORMAT", "yyyy-mm-dd");
    def.dateSeparator = def.file.Read("GENERAL", "DATESEPARATOR", "-");
    def.timeFormat = def.file.Read("GENERAL", "TIMEFORMAT", "hh:mm");
    // The TAB conversion comes after all reads and before the barcode check, so SEPARATOR=tab with
    // ALTERNATIVEBARCODE=TAB compares as the same TAB and is refused.
    def.separator = TabOr(def.separator);
    def.barcodeSeparator = TabOr(def.barcodeSeparator);

    // Process-wide on purpose: dates the exports write from database columns follow it too,
    // and it stays in force after the export.
    if (!def.dateSeparator.empty()) Regional().dateSeparator = def.dateSeparator.front();

    if (def.barcodeSeparator == def.separator) {
        window.ShowFailure(ui::MessageKind::Warning, "Alternative barcode separator can not be same as ordinary separator!");
        return std::nullopt;
    }
    return def;
}

void ShowExportError(TF_Vandrel& window, const std::exception& error) {
    window.ShowFailure(ui::MessageKind::Error, std::string("Error occurred while exporting: ") + error.what());
}

}  // namespace vandrel::flatfile
