/*
 * Tests the item export end to end. The fixture opens a fresh database in a temporary directory,
 * fills it from kShop and writes the host tembra.ini. Each test writes a definition under
 * host/EXPORT/ITEMS and runs ExportItems into output through a TF_Vandrel window backed by a
 * recording UI. It then checks the output file, the recorded messages and the captions. Expected
 * lines are traced from the shop rows, a golden file is compared on both backends, and stops and
 * errors must leave any earlier file in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/paths.h"
#include "common/regional.h"
#include "db/demo/demo_shop.h"
#include "db/session.h"
#include "flatfile/date_pattern.h"
#include "flatfile/item_export.h"
#include "support/backends.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"

namespace vandrel::flatfile {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;

// A small shop: two item groups, two suppliers, three articles of which one is left out
// by its VAT code, and one whose code holds an apostrophe.
const char* const kShop[] = {
    "insert into Foretag (OrgNr, Namn) values ('556000-1234', 'Cykel & Kl\xE4" "der AB')",
    "insert into Vargrupp (GruppID, Text, Moms, Konto, Pris, IKonto, FKonto, LKONTO, Makro, Marginal, TransSREG, Forsaljning)"
    " values (1, 'Kl\xE4" "der', 25, '2611', 10, '3001', 'P1', '1460', 'M1', 40, 'J', 0)",
    "insert into Vargrupp (GruppID, Text, Moms, Konto, Pris, IKonto, FKonto, LKONTO, Makro, Marginal, TransSREG, Forsaljning)"
    " values (2, 'Cyklar', 25, '2611', 20, '3002', 'P2', '1461', 'M2', 30, 'J', 0)",
    "insert into Levreg (LopNr, Nr, Namn, Adress1, PostNr, Ort, Notering, Adress, Valuta, ValutaKurs)"
    " values (7, 'L7', 'Cykelgrossen', 'Storgatan 1', '11122', 'Stockholm', 'ABC-lev' || char(13) || char(10) || 'rad2;x', 'K100', 'SEK', 2)",
    "insert into Levreg (LopNr, Nr, Namn, Notering, Adress, Valuta, ValutaKurs) values (8, 'L8', 'Textil AB', 'XYZ', 'K200', 'EUR', 0)",
    "insert into LevRegMarginal (LopNrLevReg, Marginal) values (7, 12.5)",
    // The article's own running number differs from its supplier's on purpose.
    "insert into Konfektyr (LopNr, Varukod, ArtikelNr, KatalogNr, VaruBeskrivning, Varugrupp, LevID, Streckkod, InPris, Pris,"
    " PPris, momskod, Lagersaldo, BestKvant, BestPunkt, Enhet, FriFalt1, TransSREG, KravLeg)"
    " values (1, '100', 'A-100', 'K1', 'Tr\xF6ja', 1, 8, '7310001', 50, 199, 15, 1, 5, 10, 2, 'st', 'f1', 'J', 'J')",
    "insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp, LevID, Streckkod, InPris, Pris,"
    " PPris, momskod, Lagersaldo, TransSREG, KravLeg)"
    " values (2, '12''A', 'A-12''A', 'Cykel', 2, 7, '7310002', 3000, 4999.5, null, null, 2, 'N', 'N')",
    "insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp, LevID, Pris, momskod)"
    " values (3, '200', 'A-200', 'Utg\xE5" "ngen', 1, 8, 1, -1)",
    "insert into KonfektyrBarcode (Varukod, Streckkod) values ('12''A', '111')",
    "insert into KonfektyrBarcode (Varukod, Streckkod) values ('12''A', '222')",
    "insert into KonfektyrBarcode (Varukod, Streckkod) values ('12''A', '333')",
    "insert into KonfektyrDecSaldo (Varukod, Saldo) values ('100', 4.5)",
    "insert into KonfektyrExtra (Varukod, FriFalt5, FriFalt6, FriFalt9) values ('12''A', 'e5', 'e6', 'e9')",
    "insert into KonfektyrUpplys (Varukod, Upplysning) values ('12''A', 'Bra' || char(13) || char(10) || 'cykel;ja')",
    "insert into KonfektyrInnehall (Varukod, Info) values ('12''A', 'Aluminium')",
    "insert into PrisLappKonfektyr (Varukod, PrisLapp) values ('12''A', 'STOR')",
    "insert into Konfektyr_Andrad (Varukod, datum, datum_andrad) values ('12''A', '2024-03-01', '2024-05-06 14:30:00')",
    // Sold: line 1 whole (3), line 2 with a decimal quantity of 1.5; returned: line 1 whole (1).
    "insert into Varuforsalj (LopNr, Varukod, Qty) values (1, '12''A', 3)",
    "insert into Varuforsalj (LopNr, Varukod, Qty) values (2, '12''A', 1)",
    "insert into Varuforsalj (LopNr, Varukod, Qty) values (3, '100', 4)",
    "insert into VaruForsDecimal (LopNr, LopNrVf, LopNrVa, Antal) values (1, 2, null, 1.5)",
    "insert into Varuaterkop (LopNr, Varukod, Qty) values (1, '12''A', 1)",
};

// SetUp runs in a fixed order: directories and program path first, then the session is opened and
// made current, and only then are the schema and rows applied. ConnectionString is virtual so that
// a subclass can choose the backend before that happens.
class ItemExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRegionalSettings();
        // The definition file is written into this folder, so it must exist before the first
        // Definition call.
        fs::create_directories(dir.path() / "host" / "EXPORT" / "ITEMS");
        fs::create_directories(dir.path() / "program");
        // The program folder is where the statement dump vandrel.txt is looked for; the dump is
        // written only when that file already exists.
        SetProgramPath(dir.file("program"));
        session = db::Session::Open(ConnectionString());
        db::SetCurrentSession(session);
        demo::ApplyHostSchema(*session);
        for (const char* statement : kShop) Execute(statement);
        // These host values come back as the cash register's TERMINALID (4) and EXPORTID (BUTIK1)
        // in the expected lines.
        WriteFile(dir.file("host/tembra.ini"), "[NATVERK]\r\nKlient_ID=4\r\n[EXPORTFTGTRANS]\r\nFILNAMN=BUTIK1\r\n");
    }
    // Clears the process-wide session and regional settings, so that a date separator changed by
    // one test does not reach the next.
    void TearDown() override {
        db::SetCurrentSession(nullptr);
        ResetRegionalSettings();
    }

    virtual std::string ConnectionString() const { return "sqlite:" + dir.file("shop.db"); }
    void Execute(const std::string& statement) { session->connection().Run(statement, false); }
    void Definition(const std::string& text) { WriteFile(dir.file("host/EXPORT/ITEMS/utdata.txt"), text); }
    // A new window is built on each call, and each one adds its own "Exporting data" caption to
    // ui.captions.
    void Export() {
        TF_Vandrel window(ui, true);
        ExportItems(window, dir.file("host"), "ITEMS", output);
    }
    // The data lines of the output (CR LF after each), without the header.
    std::vector<std::string> Lines() {
        const std::string text = ReadFile(output);
        // An empty file passes, because an export with no header and no rows writes nothing.
        EXPECT_TRUE(text.empty() || text.ends_with("\r\n")) << "the last line ends in CR LF";
        return test::CrLfLines(text);
    }
    // Exports with a semicolon definition (more general keys first, then the other sections)
    // and gives the data lines.
    std::vector<std::string> ExportWith(const std::string& sections, const std::string& general = "") {
        // [GENERAL] comes first, so the extra general keys land in that section before the other
        // sections open.
        Definition("[GENERAL]\nSEPARATOR=;\n" + general + sections);
        Export();
        EXPECT_TRUE(ui.messages.empty()) << (ui.messages.empty() ? "" : ui.messages[0].text);
        // A stopped export may leave no file; an empty list is returned instead of reading a
        // missing file.
        return fs::exists(output) ? Lines() : std::vector<std::string>{};
    }

    TempDir dir;
    // dir is declared before output and so is constructed first; output depends on that member
    // order.
    std::string output = dir.file("items.txt");
    std::shared_ptr<db::Session> session;
    ui::RecordingUi ui;
};

// The golden file holds a header, a prefix and suffix, Windows-1252 letters, flags with their
// words, amounts in the decimal format, the supplier note kept to one field, alternative
// barcodes with their trailing separator, a decimal-stock fallback, the supplier surcharge,
// the item group's price (the second "Pris"), and the host configuration values.
class ItemExportGoldenTest : public ItemExportTest, public ::testing::WithParamInterface<std::string> {
protected:
    std::string ConnectionString() const override {
        return test::BackendConnectionString(GetParam(), dir.file("shop.db"));
    }
};

// Compares byte for byte, so line ends and every byte of the golden file must match.
TEST_P(ItemExportGoldenTest, WritesTheGoldenFile) {
    Definition(test::ReadFile(test::SourceDir() + "/tests/flatfile/golden/items_utdata.txt"));
    Export();
    EXPECT_TRUE(ui.messages.empty()) << (ui.messages.empty() ? "" : ui.messages[0].text);
    EXPECT_EQ(ReadFile(output), ReadFile(test::SourceDir() + "/tests/flatfile/golden/items.txt"));
    // The row count is known before the first row on either backend.
    EXPECT_EQ(ui.captions, (std::vector<std::string>{"Exporting data", "Exporting item data: 1/2",
                                                     "Exporting item data: 2/2"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, ItemExportGoldenTest, ::testing::Values("sqlite", "odbc"),
                         [](const auto& info) { return info.param; });

// Every value of the catalogue at its own catalogue number: each key reads its own source
// column, lookup and formatting, and the catalogue order is the column order.
TEST_F(ItemExportTest, EveryCatalogueValueComesFromItsSource) {
    // Fills supplier 7's remaining columns so that each catalogue key has a visible source value.
    // ValutaKurs 3 is a known insurance code and is written as its name.
    Execute("update Levreg set Adress2 = 'Box 5', OrgNr = '556111-2222', Telefon = '08-123', Fax = '08-124',"
            " Epost = 'info@cg.se', Kontakt = 'Eva', ValutaKurs = 3 where LopNr = 7");
    // Supplier 8's ValutaKurs 5 is not a known code and stays as the digits "5" (fields[24]
    // below).
    Execute("update Levreg set ValutaKurs = 5 where LopNr = 8");
    Execute("update Konfektyr set KatalogNr = 'K12', BestKvant = 6, BestPunkt = 1, Enhet = 'par', FriFalt1 = 'f1',"
            " FriFalt2 = 'f2', FriFalt3 = 'f3', FriFalt4 = 'f4' where Varukod = '12''A'");
    const char* const keys[] = {
        "[ITEMGROUP]", "TEXT", "VAT", "VATACCOUNT", "COSTACCOUNT", "SALEACCOUNT", "PROJECTRESULT", "STOCKACCOUNT",
        "MAKRO", "MARGIN",
        "[SUPPLIER]", "NO", "NAME", "ADR1", "ADR2", "ZIPCODE", "CITY", "ORGNO", "PHONE", "FAX", "EMAIL", "CONTACT",
        "NOTE", "CUSTNO", "CURRENCY", "SURCHARGE", "INSURANCE",
        "[ITEM]", "PURCHASEPRICE", "SALESPRICE", "DESCRIPTION", "ITEMNO", "CATNO", "INSURANCE", "BARCODE",
        "ALTERNATIVEBARCODES", "STOCK", "DECSTOCK", "ORDERQTY", "ORDERPOINT", "UNIT", "FREEFIELD1", "FREEFIELD2",
        "FREEFIELD3", "FREEFIELD4", "FREEFIELD5", "FREEFIELD6", "FREEFIELD7", "FREEFIELD8", "FREEFIELD9", "LABEL",
        "CONTENTDECL", "INFORMATION", "SOLDQTY", "REFUNDQTY", "LASTCHANGED", "CREATED", "REQUIREID", "MAXDISCOUNT",
        "[CASHREGISTER]", "ORGNO", "COMPANYNAME", "EXPORTID", "TERMINALID", "EXPORTDATE", "EXPORTTIME",
    };
    std::string sections;
    int column = 0;
    // Section lines keep no number. Every other key takes the next column, so INSURANCE gets one
    // column under [SUPPLIER] and another under [ITEM].
    for (const std::string key : keys)
        sections += key.front() == '[' ? key + "\n" : key + "=" + std::to_string(++column) + "\n";
    // 62 = 9 item-group + 16 supplier + 31 article + 6 cash-register keys.
    ASSERT_EQ(column, 62);
    // The quotes of the INI value go, the inner ones keep the pattern literal.
    const auto lines = ExportWith(sections, "YESVALUE=Y\nNOVALUE=n\nDATEFORMAT=\"'date'\"\nTIMEFORMAT=\"'time'\"\n");
    // Only two articles are written: article 3 has momskod -1 and is left out by the statement.
    ASSERT_EQ(lines.size(), 2u);
    // Traced from the shop: the group's Pris 20 reads as COSTACCOUNT, and the note's CR, LF and
    // ";" each become a blank. The flag N is written as NOVALUE "n". Stock 2 falls back to "2,00"
    // as DECSTOCK because 12'A has no decimal-stock row. Sold is 3 whole plus 1.5 decimal, which
    // gives 4,50. A null PPris gives MAXDISCOUNT 0,00.
    const char* const expected[] = {
        // item group 1-9
        "Cyklar", "25", "2611", "20", "3002", "P2", "1461", "M2", "30",
        // supplier 10-25
        "L7", "Cykelgrossen", "Storgatan 1", "Box 5", "11122", "Stockholm", "556111-2222", "08-123", "08-124",
        "info@cg.se", "Eva", "ABC-lev  rad2 x", "K100", "SEK", "12,5", "HUSQVARNA",
        // article 26-56
        "3000,00", "4999,50", "Cykel", "A-12'A", "K12", "n", "7310002", "111,222,333,", "2", "2,00", "6", "1",
        "par", "f1", "f2", "f3", "f4", "e5", "e6", "", "", "e9", "STOR", "Aluminium", "Bra  cykel ja", "4,50",
        "1,00", "2024-05-06 14:30:00", "2024-03-01", "n", "0,00",
        // cash register 57-62
        "556000-1234", "Cykel & Kl\xE4" "der AB", "BUTIK1", "4", "date", "time",
    };
    std::string line;
    // Each value, the last one included, is followed by the separator.
    for (const char* value : expected) line += std::string(value) + ";";
    EXPECT_EQ(lines[1], line);
    // The insurance company code is kept when it is not one of the known ones.
    std::vector<std::string> fields;
    // Every field ends in ";", so splitting on it yields exactly one entry per column and no empty
    // tail.
    for (std::size_t start = 0, end; (end = lines[0].find(';', start)) != std::string::npos; start = end + 1)
        fields.push_back(lines[0].substr(start, end - start));
    ASSERT_EQ(fields.size(), 62u);
    EXPECT_EQ(fields[24], "5");
    // Column 31 is the item's INSURANCE; article 1's flag J is written as the YESVALUE "Y".
    EXPECT_EQ(fields[30], "Y");   // the article's own insurance flag "J"
}

// Only the numbered columns are written, in number order. The unused number 2 adds no field, so
// the line holds just two values.
TEST_F(ItemExportTest, OneColumnNumberHoldsTheFirstValueOfTheCatalogue) {
    // DESCRIPTION comes before ITEMNO in the catalogue; nothing is configured at 2.
    const auto lines = ExportWith("[ITEM]\nITEMNO=3\nDESCRIPTION=3\nBARCODE=1\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "7310001;Tr\xF6ja;");
}

TEST_F(ItemExportTest, ColumnTextsMatchOnlyTheirPlainNumber) {
    // "03" and the unquoted " 3" are not the plain number 3, so neither column is written. The
    // expected line shows 63 written and 64 left out.
    const auto lines = ExportWith("[ITEM]\nITEMNO=03\nDESCRIPTION=\" 3\"\nBARCODE=1\n"
                                  "[CASHREGISTER]\nEXPORTDATE=2\nTERMINALID=63\nEXPORTID=64\n",
                                  "DATEFORMAT=yyyy\n");
    ASSERT_EQ(lines.size(), 2u);
    // Column 2 is EXPORTDATE formatted as yyyy, so the current year is expected.
    EXPECT_EQ(lines[0], "7310001;" + std::to_string(LocalNow().year) + ";4;");
}

TEST_F(ItemExportTest, TabSeparatedWithTheHeaderAsWritten) {
    // Tab is given as a word. The header is copied as written, its ";" included, and is not split
    // by the separator.
    Definition("[GENERAL]\nSEPARATOR=Tab\n[HEADER]\nHEADER=Nr;Namn\n[ITEM]\nITEMNO=1\nALTERNATIVEBARCODES=2\n");
    Export();
    // A-100 has no alternative barcodes, so its second field is empty; each field is still
    // followed by a tab.
    EXPECT_EQ(ReadFile(output), "Nr;Namn\r\nA-100\t\t\r\nA-12'A\t111,222,333,\t\r\n");
}

TEST_F(ItemExportTest, AStopWritesNothing) {
    const std::string previous = "earlier export\r\n";
    WriteFile(output, previous);
    struct Stop {
        const char* what;
        const char* definition;
    };
    for (const Stop& s : {Stop{"missing separator", "[ITEM]\nITEMNO=1\n"},
                          Stop{"equal separators", "[GENERAL]\nSEPARATOR=tab\nALTERNATIVEBARCODE=TAB\n"}}) {
        ui.messages.clear();
        Definition(s.definition);
        Export();
        ASSERT_EQ(ui.messages.size(), 1u) << s.what;
        EXPECT_EQ(ui.messages[0].kind, ui::MessageKind::Warning) << s.what;
        // A warning stops before the output is opened, so the earlier export stays as it was.
        EXPECT_EQ(ReadFile(output), previous) << s.what;
    }
    fs::remove(output);
    fs::remove(dir.file("host/EXPORT/ITEMS/utdata.txt"));
    ui.messages.clear();
    Export();
    ASSERT_EQ(ui.messages.size(), 1u);
    // With no definition file there is one message naming the full path, and no output file is
    // created.
    EXPECT_EQ(ui.messages[0].text, "Export: " + dir.file("host") + "/EXPORT/ITEMS/utdata.txt Doesnt exist!");
    EXPECT_FALSE(fs::exists(output));
    // Three calls to Export, and none reached a row, so there are only the three opening captions.
    EXPECT_EQ(ui.captions, std::vector<std::string>(3, "Exporting data"));   // one window per call
}

TEST_F(ItemExportTest, TheExtraFieldsGateTheArticleLookups) {
    const std::string lookups = "[ITEM]\nITEMNO=1\nLABEL=2\nCONTENTDECL=3\nINFORMATION=4\nSOLDQTY=5\nREFUNDQTY=6\n";
    auto lines = ExportWith(lookups);
    ASSERT_EQ(lines.size(), 2u);
    // With none of FREEFIELD6, 7 and 9 configured, the label, content, information and quantity
    // lookups all stay empty.
    EXPECT_EQ(lines[1], "A-12'A;;;;;;");

    lines = ExportWith(lookups + "FREEFIELD6=7\nFREEFIELD9=8\nFREEFIELD7=9\n");
    ASSERT_EQ(lines.size(), 2u);
    // A-100 sold 4 whole and has no return, no label and no extra-field row. Adding the free
    // fields turns these lookups on, even though FREEFIELD7 itself has no source value here.
    EXPECT_EQ(lines[0], "A-100;;;;4,00;0,00;;;;");
    // Sold: 3 whole + 1.5 decimal (the line with a decimal row is not counted whole).
    EXPECT_EQ(lines[1], "A-12'A;STOR;Aluminium;Bra  cykel ja;4,50;1,00;e6;e9;;");
}

// Unlike the renamed tables in the test below, these failures are absorbed, and the export still
// writes every row.
TEST_F(ItemExportTest, FailingArticleLookupsFallBackWhereTheyAreAbsorbed) {
    Execute("drop table KonfektyrDecSaldo");
    Execute("drop table PrisLappKonfektyr");
    Execute("drop table VaruForsDecimal");
    // Tables whose statements run but whose columns cannot be read.
    Execute("drop table KonfektyrExtra");
    Execute("create table KonfektyrExtra (Varukod varchar(20), FriFalt5 varchar(40))");
    Execute("insert into KonfektyrExtra (Varukod, FriFalt5) values ('12''A', 'e5')");
    Execute("drop table KonfektyrUpplys");
    Execute("create table KonfektyrUpplys (Varukod varchar(20))");
    // Dropping PPris leaves the discount limit with no column to read.
    Execute("alter table Konfektyr drop column PPris");
    const auto lines = ExportWith("[ITEM]\nITEMNO=1\nDECSTOCK=2\nLABEL=3\nSOLDQTY=4\nFREEFIELD5=5\nMAXDISCOUNT=6\n"
                                  "CREATED=7\nINFORMATION=8\n");
    ASSERT_EQ(lines.size(), 2u);
    // Decimal stock falls back to the whole stock; both quantity parts fail and add nothing;
    // one unreadable extra field empties all five; without a discount column the limit is 0.
    EXPECT_EQ(lines[0], "A-100;5,00;;0,00;;0,00;;;");
    EXPECT_EQ(lines[1], "A-12'A;2,00;;0,00;;0,00;2024-03-01;;");
}

TEST_F(ItemExportTest, IdentificationAndDiscountComeOnlyWithTheChangeHistory) {
    auto lines = ExportWith("[ITEM]\nITEMNO=1\nREQUIREID=2\nMAXDISCOUNT=3\n", "YESVALUE=Yes\n");
    ASSERT_EQ(lines.size(), 2u);
    // Without the change history configured, REQUIREID and MAXDISCOUNT stay empty even for an
    // article that has a discount.
    EXPECT_EQ(lines[0], "A-100;;;");

    // Created is written with the process date separator; last changed is not configured.
    ui.messages.clear();
    // Configuring CREATED turns the change-history lookup on, and with it REQUIREID and
    // MAXDISCOUNT.
    lines = ExportWith("[ITEM]\nITEMNO=1\nREQUIREID=2\nMAXDISCOUNT=3\nCREATED=4\nLASTCHANGED=-1\n[SUPPLIER]\nSURCHARGE=5\n",
                       "YESVALUE=Yes\nDATESEPARATOR=/\n");
    ASSERT_EQ(lines.size(), 2u);
    // A-100: KravLeg J gives "Yes" and PPris 15 gives "15,00". It has no change row, so CREATED is
    // empty, and supplier 8 has no surcharge row, so SURCHARGE is empty.
    EXPECT_EQ(lines[0], "A-100;Yes;15,00;;;");
    // With no NOVALUE set, KravLeg N is written as "N". The null PPris gives 0,00, and the date
    // takes the "/" separator.
    EXPECT_EQ(lines[1], "A-12'A;N;0,00;2024/03/01;12,5;");
    lines = ExportWith("[ITEM]\nITEMNO=1\nLASTCHANGED=2\n");
    // LASTCHANGED is written as its stored text.
    EXPECT_EQ(lines[1], "A-12'A;2024-05-06 14:30:00;");
}

TEST_F(ItemExportTest, SupplierCodeSelectsByNoteAndTheDumpShowsTheStatementAsSent) {
    const std::string dump = dir.file("program/vandrel.txt");
    // The supplier code is matched against the supplier's note: only supplier 8's note holds XYZ,
    // so only A-100 remains.
    auto lines = ExportWith("[ITEM]\nITEMNO=1\n", "SUPPLIER_CODE=XYZ\n");
    EXPECT_EQ(lines, std::vector<std::string>{"A-100;"});
    // With no empty dump file in the program folder, no statement is written.
    EXPECT_FALSE(fs::exists(dump));
    EXPECT_EQ(ui.captions.back(), "Exporting item data: 1/1");

    // Creating the empty file turns the dump on for the next export.
    WriteFile(dump, "");
    // Gives supplier 7 a note with an apostrophe, so that only its article matches the next code.
    Execute("update Levreg set Notering = 'Bike O''Brien' where LopNr = 7");
    lines = ExportWith("[ITEM]\nITEMNO=1\n", "SUPPLIER_CODE=O'Brien\n");
    EXPECT_EQ(lines, std::vector<std::string>{"A-12'A;"});
    // The apostrophe of the code is doubled inside Like, and each line of the statement ends in CR
    // LF.
    EXPECT_EQ(ReadFile(dump),
              "select * from konfektyr k, vargrupp v, Levreg L where v.gruppid=k.varugrupp and L.LopNr=K.LevID\r\n"
              "and (k.momskod <> -1 or k.momskod is null) \r\n"
              "and L.notering Like('%O''Brien%')\r\n"
              "order by k.Varugrupp, k.varukod, k.Varubeskrivning\r\n");
}

TEST_F(ItemExportTest, NoRowsGiveTheHeaderAloneAndLeaveTheCaption) {
    Definition("[GENERAL]\nSEPARATOR=;\nSUPPLIER_CODE=nobody\n[HEADER]\nHEADER=H\n[ITEM]\nITEMNO=1\n");
    Export();
    // The header is written even when the statement returns no rows; no row caption follows the
    // opening one.
    EXPECT_EQ(ReadFile(output), "H\r\n");
    EXPECT_EQ(ui.captions, std::vector<std::string>{"Exporting data"});

    Definition("[GENERAL]\nSEPARATOR=;\nSUPPLIER_CODE=nobody\n[ITEM]\nITEMNO=1\n");
    Export();
    // Without a header and with no rows, the output is empty.
    EXPECT_EQ(ReadFile(output), "");
}

TEST_F(ItemExportTest, AnOutputPathThatCannotBeWrittenShowsTheErrorBox) {
    // The folder does not exist, so the output cannot be opened.
    output = dir.file("no-such-folder/items.txt");
    Definition("[GENERAL]\nSEPARATOR=;\n[ITEM]\nITEMNO=1\n");
    Export();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(ui.messages[0].text.rfind("Error occurred while exporting: ", 0), 0u) << ui.messages[0].text;
    // The failure shows one error box whose text starts with the fixed prefix, and no file is left
    // behind.
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(ItemExportTest, AFailingLookupStatementEndsTheExport) {
    struct Lookup {
        const char* table;
        const char* keys;
    };
    // Each key needs the lookup of that table; KonfektyrUpplys and KonfektyrInnehall are reached
    // only through FREEFIELD9.
    const Lookup lookups[] = {
        {"LevRegMarginal", "[SUPPLIER]\nSURCHARGE=1\n"},
        {"KonfektyrExtra", "[ITEM]\nFREEFIELD9=1\n"},
        {"KonfektyrUpplys", "[ITEM]\nFREEFIELD9=1\nINFORMATION=2\n"},
        {"KonfektyrInnehall", "[ITEM]\nFREEFIELD9=1\nCONTENTDECL=2\n"},
        {"Konfektyr_Andrad", "[ITEM]\nLASTCHANGED=1\n"},
        {"Foretag", "[CASHREGISTER]\nEXPORTID=1\n"},
    };
    for (const Lookup& l : lookups) {
        // Only one table is missing at a time; the end of the loop renames it back before the next
        // case.
        Execute(std::string("alter table ") + l.table + " rename to Gone");
        ui.messages.clear();
        Definition(std::string("[GENERAL]\nSEPARATOR=;\n") + l.keys);
        Export();
        ASSERT_EQ(ui.messages.size(), 1u) << l.table;
        EXPECT_EQ(ui.messages[0].kind, ui::MessageKind::Error) << l.table;
        // Unlike the lookups absorbed in the test above, a failing statement of these tables ends
        // the export with no file written.
        EXPECT_FALSE(fs::exists(output)) << l.table;
        Execute(std::string("alter table Gone rename to ") + l.table);
    }
}

TEST_F(ItemExportTest, ADatabaseErrorShowsTheErrorBoxAndKeepsTheEarlierFile) {
    const std::string previous = "earlier export\r\n";
    WriteFile(output, previous);
    // The first row's alternative-barcode lookup then fails, and the error text names the table.
    Execute("drop table KonfektyrBarcode");
    Definition("[GENERAL]\nSEPARATOR=;\n[ITEM]\nITEMNO=1\nALTERNATIVEBARCODES=2\n");
    Export();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(ui.messages[0].text.rfind("Error occurred while exporting: ", 0), 0u) << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find("KonfektyrBarcode"), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(ReadFile(output), previous);
    // The caption stops at the row that failed, which is the first of two.
    EXPECT_EQ(ui.captions.back(), "Exporting item data: 1/2");
}

}  // namespace
}  // namespace vandrel::flatfile
