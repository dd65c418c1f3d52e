// The demo host directory: the host's configuration file and three export definitions, as
// a Windows host keeps them (Windows-1252 text, CR LF line ends).
#include <filesystem>
#include <string>
#include <vector>

#include "common/codec.h"
#include "common/errors.h"
#include "common/output_file.h"
#include "common/paths.h"
#include "db/demo/demo_shop.h"

namespace vandrel::demo {
namespace {

// Converts each UTF-8 literal to Windows-1252 in the given order, so the written definitions carry
// the host's encoding and letters such as å, ä and ö become single bytes.
std::vector<std::string> Cp1252Lines(std::initializer_list<const char*> utf8Lines) {
    std::vector<std::string> lines;
    for (const char* l : utf8Lines) lines.push_back(Utf8ToCp1252(l));
    return lines;
}

// Items: one line per article with its group, supplier, stock and sales.
const std::initializer_list<const char*> kItems = {
    "[GENERAL]",
    "SEPARATOR=;",
    "YESVALUE=Ja",
    "NOVALUE=Nej",
    "ALTERNATIVEBARCODE=,",
    "DECIMALFORMAT=0.00",
    "DATEFORMAT=yyyy-mm-dd",
    "DATESEPARATOR=-",
    "TIMEFORMAT=hh:mm",
    "SUPPLIER_CODE=",
    "",
    "[HEADER]",
    "HEADER=Artikelnr;Benämning;Varugrupp;Moms;Pris;Inpris;Streckkod;Alternativa streckkoder;Lager;Lager (decimal);Enhet;Leverantör;Lev.nr;Försäkring;Fri 5;Såld;Returnerad;Ändrad;Skapad;Kassa;Exportdatum;",
    "",
    "[ITEMGROUP]",
    "TEXT=3",
    "VAT=4",
    "",
    "[SUPPLIER]",
    "NO=13",
    "NAME=12",
    "",
    "[ITEM]",
    "ITEMNO=1",
    "DESCRIPTION=2",
    "SALESPRICE=5",
    "PURCHASEPRICE=6",
    "BARCODE=7",
    "ALTERNATIVEBARCODES=8",
    "STOCK=9",
    "DECSTOCK=10",
    "UNIT=11",
    "INSURANCE=14",
    "FREEFIELD5=15",
    "SOLDQTY=16",
    "REFUNDQTY=17",
    "LASTCHANGED=18",
    "CREATED=19",
    "",
    "[CASHREGISTER]",
    "TERMINALID=20",
    "EXPORTDATE=21",
};

// Sales: one line per sold or returned article row, with the customer.
const std::initializer_list<const char*> kSales = {
    "[GENERAL]",
    "SEPARATOR=tab",
    "YESVALUE=J",
    "NOVALUE=N",
    "ALTERNATIVEBARCODE=,",
    "DECIMALFORMAT=0.00",
    "DATEFORMAT=yyyy-mm-dd",
    "DATESEPARATOR=-",
    "TIMEFORMAT=hh:mm",
    "SALE_ITEMGROUP=",
    "",
    "[SALESREFUND]",
    "RECEIPTNO=1",
    "SALESDATE=2",
    "SALESTIME=3",
    "QTY=7",
    "SALESPRICE=8",
    "SALESPRICEVAT=9",
    "VAT=10",
    "DISCOUNT=11",
    "",
    "[ITEM]",
    "ITEMNO=4",
    "DESCRIPTION=5",
    "",
    "[ITEMGROUP]",
    "TEXT=6",
    "",
    "[CUSTOMER]",
    "NO=12",
    "NAME=13",
    "COMPANYNAME=14",
    "",
    "[SUPPLIER]",
    "NAME=15",
    "",
    "[CASHREGISTER]",
    "ONLYTERMINALID=",
    "TERMINALID=16",
    "ORGNO=17",
};

// Sales per day and item group, invoiced sales included.
const std::initializer_list<const char*> kSalesPerDay = {
    "[GENERAL]",
    "SEPARATOR=;",
    "DECIMALFORMAT=0.00",
    "DATEFORMAT=yyyy-mm-dd",
    "DATESEPARATOR=-",
    "",
    "[HEADER]",
    "HEADER=Datum;Varugrupp;Moms %;Netto;Moms;Brutto;Företag;",
    "",
    "[SALESPERDAY]",
    "INCLUDEINVOICE=J",
    "DATE=1",
    "NETTO=4",
    "MOMS=5",
    "BRUTTO=6",
    "",
    "[ITEMGROUP]",
    "TEXT=2",
    "VAT=3",
    "",
    "[CASHREGISTER]",
    "COMPANYNAME=7",
};

}  // namespace

// Creates EXPORT and one subfolder per export definition under the given directory, then writes
// tembra.ini at the root and utdata.txt in each subfolder. The returned list holds the paths left
// untouched because the file already existed and replaceExisting was false; it is empty when
// everything was written. A directory that cannot be created raises FileError, while one that
// already exists is no failure.
std::vector<std::string> MakeDemoHostDirectory(const std::string& directory, bool replaceExisting) {
    namespace fs = std::filesystem;
    const fs::path root(directory);
    std::vector<std::string> kept;
    // A host directory may hold the shop's own definitions: they are replaced only when asked.
    auto write = [&](const fs::path& file, const std::vector<std::string>& lines) {
        // An error from the existence check stays in this code and is not raised; fs::exists then
        // reports false, so the file gets written.
        std::error_code exists;
        if (!replaceExisting && fs::exists(file, exists)) {
            // The shop's own file is reported to the caller instead of being overwritten.
            kept.push_back(file.string());
            return;
        }
        WriteLinesCrLf(LibraryPath(file.string()), lines);
    };
    // One error code serves every create_directories call; each call clears it on success, so an
    // earlier error cannot trigger a later throw.
    std::error_code error;
    fs::create_directories(root / "EXPORT", error);
    if (error) throw FileError("Cannot create " + LibraryPath((root / "EXPORT").string()) + ": " + error.message());
    // The configuration file comes first, at the root, from fixed lines, and is kept like the
    // definitions when it exists and replaceExisting is false.
    write(root / "tembra.ini", Cp1252Lines({"[NATVERK]", "Klient_ID=1", "", "[EXPORTFTGTRANS]", "FILNAMN=STROMS01"}));
    // Each subfolder name under EXPORT is paired with the definition whose lines go into its
    // utdata.txt.
    const std::pair<const char*, std::initializer_list<const char*>> definitions[] = {
        {"ARTIKLAR", kItems}, {"FORSALJNING", kSales}, {"DAGSFORSALJNING", kSalesPerDay}};
    // Each subfolder is created before its file is written; the first failure stops the run and
    // leaves the remaining definitions unwritten.
    for (const auto& [name, lines] : definitions) {
        fs::create_directories(root / "EXPORT" / name, error);
        if (error) throw FileError("Cannot create " + LibraryPath((root / "EXPORT" / name).string()) + ": " + error.message());
        write(root / "EXPORT" / name / "utdata.txt", Cp1252Lines(lines));
    }
    return kept;
}

}  // namespace vandrel::demo
