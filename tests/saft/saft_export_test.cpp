#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/codec.h"
#include "common/errors.h"
#include "common/regional.h"
#include "db/demo/demo_shop.h"
#include "db/session.h"
#include "host/export_window.h"
#include "saft/saft_export.h"
#include "saft_fixture.h"
#include "support/saft_schema.h"
#include "support/test_support.h"
#include "support/xml_check.h"
#include "ui/recording_ui.h"

namespace vandrel::saft {
namespace {

using vandrel::test::ReadFile;
using vandrel::test::SourceDir;
using vandrel::test::TempDir;
using vandrel::test::XmlErrors;

std::vector<std::string> Lines(const std::string& file) { return vandrel::test::CrLfLines(file); }

// The lines of the cashtransaction whose <nr> is nr, start and end tags included.
std::vector<std::string> Transaction(const std::vector<std::string>& lines, const std::string& nr) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != "<cashtransaction>" || lines[i + 1] != "<nr>" + nr + "</nr>") continue;
        std::vector<std::string> block;
        for (std::size_t j = i; j < lines.size(); ++j) {
            block.push_back(lines[j]);
            if (lines[j] == "</cashtransaction>") break;
        }
        return block;
    }
    return {};
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// The file checked against the tax administration's schema: empty when it validates.
std::string SchemaErrors(const std::string& path) { return vandrel::test::SaftSchemaErrors(ReadFile(path)); }

class SaftExport : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRegionalSettings();  // Swedish: decimal comma
        Settings().schemaStrict = false;
        session_ = saft::test::MakeFixtureShop(dir_.file("shop.db"));
        db::SetCurrentSession(session_);
    }
    void TearDown() override {
        Settings().schemaStrict = false;
        db::SetCurrentSession(nullptr);
    }
    // Runs the export as the entry point does; returns the file's lines.
    std::vector<std::string> Export(const std::string& from = "2024-03-01",
                                    const std::string& to = "2024-03-31") {
        ui::RecordingUi ui;
        TF_Vandrel window(ui, true);
        ExportSAFT(window, from, to, Out());
        EXPECT_TRUE(ui.messages.empty());
        return Lines(ReadFile(Out()));
    }
    std::string Out() const { return dir_.file("saft.xml"); }

    TempDir dir_;
    std::shared_ptr<db::Session> session_;
};

TEST_F(SaftExport, FixtureReceipts) {
    const auto lines = Export();

    // Sales and returns that net to 0 are a sales receipt.
    const auto r1001 = Transaction(lines, "1001");
    ASSERT_FALSE(r1001.empty());
    EXPECT_EQ(r1001[3], "<transType>11001</transType>");
    EXPECT_EQ(r1001[4], "<transAmntIn>0</transAmntIn>");
    EXPECT_EQ(r1001[5], "<transAmntEx>0</transAmntEx>");

    // A returns-only receipt: negative sums, every line 11006 with the stored row amounts,
    // a VAT summary credited, and the whole returned amount, net plus VAT, refunded in cash.
    const auto r1002 = Transaction(lines, "1002");
    const std::vector<std::string> expected1002 = {
        "<cashtransaction>", "<nr>1002</nr>", "<transID>1002</transID>", "<transType>11006</transType>",
        "<transAmntIn>-125</transAmntIn>", "<transAmntEx>-100</transAmntEx>", "<amntTp>D</amntTp>",
        "<custSupID></custSupID>", "<transDate>2024-03-05</transDate>", "<transTime>10:00</transTime>",
        "<ctLine>", "<nr>1002</nr>", "<lineID>21</lineID>", "<lineType>11006</lineType>",
        "<artGroupID>2</artGroupID>", "<artID>B&lt;200&gt;</artID>", "<qnt>1</qnt>",
        "<lineAmntIn>125</lineAmntIn>", "<lineAmntEx>100</lineAmntEx>", "<amntTp>D</amntTp>",
        "<lineDate>2024-03-05</lineDate>", "<lineTime>10:00</lineTime>", "<vat>", "<vatCode>2</vatCode>",
        "<vatPerc>15</vatPerc>", "<vatAmnt>25</vatAmnt>", "<vatAmntTp>D</vatAmntTp>",
        "<vatBasAmnt>100</vatBasAmnt>", "<accID>3010</accID>", "</vat>", "</ctLine>",
        "<vat>", "<vatCode>2</vatCode>", "<vatPerc>15</vatPerc>", "<vatAmnt>25</vatAmnt>",
        "<vatAmntTp>C</vatAmntTp>", "<vatBasAmnt>100</vatBasAmnt>", "<accID>3010</accID>", "</vat>",
        "<payment>", "<paymentType>12001</paymentType>", "<paidAmnt>-125</paidAmnt>", "</payment>",
        "<signature></signature>", "<keyVersion></keyVersion>", "<receiptNum>1</receiptNum>",
        "<receiptCopyNum>0</receiptCopyNum>", "<receiptProformaNum>0</receiptProformaNum>",
        "<receiptDeliveryNum>0</receiptDeliveryNum>", "<voidTransaction>false</voidTransaction>",
        "<trainingID>false</trainingID>", "</cashtransaction>"};
    EXPECT_EQ(Joined(r1002), Joined(expected1002));

    // Card 100 and cash 50 make one 12001 payment of 150.
    const auto r1003 = Transaction(lines, "1003");
    EXPECT_TRUE(Has(r1003, "<paidAmnt>150</paidAmnt>")) << Joined(r1003);
    EXPECT_EQ(std::count(r1003.begin(), r1003.end(), "<payment>"), 1);

    // Decimal quantity, line and receipt discount, rounding (decimal points, though the
    // regional separator is a comma), customer, key version without signature, copies.
    const auto r1004 = Transaction(lines, "1004");
    for (const char* line : {"<custSupID>K7</custSupID>", "<qnt>0.75</qnt>", "<dscAmnt>5.5</dscAmnt>",
                             "<roundingAmnt>0.25</roundingAmnt>", "<signature></signature>",
                             "<keyVersion>2</keyVersion>", "<receiptCopyNum>2</receiptCopyNum>"})
        EXPECT_TRUE(Has(r1004, line)) << line << "\n" << Joined(r1004);
    EXPECT_EQ(std::count(r1004.begin(), r1004.end(), "<dscAmnt>5.5</dscAmnt>"), 2);

    // No article group: one unit, no VAT, no account; a rate outside the table has no code;
    // a payment group pays its part; signature and key version split at ";".
    const auto r1005 = Transaction(lines, "1005");
    const std::string t1005 = Joined(r1005);
    EXPECT_NE(t1005.find("<lineID>51</lineID>\n<lineType>11001</lineType>\n<artGroupID></artGroupID>\n"
                         "<artID></artID>\n<qnt>1</qnt>\n<lineAmntIn>50</lineAmntIn>\n<lineAmntEx>50</lineAmntEx>"),
              std::string::npos) << t1005;
    EXPECT_NE(t1005.find("<vatCode>0</vatCode>\n<vatPerc>0</vatPerc>\n<vatAmnt>0</vatAmnt>\n"
                         "<vatAmntTp>D</vatAmntTp>\n<vatBasAmnt>50</vatBasAmnt>\n</vat>\n</ctLine>"),
              std::string::npos);
    EXPECT_NE(t1005.find("<vatCode></vatCode>\n<vatPerc>8</vatPerc>"), std::string::npos);
    EXPECT_NE(t1005.find("<paymentType>9</paymentType>\n<paidAmnt>20</paidAmnt>"), std::string::npos);
    EXPECT_NE(t1005.find("<paymentType>12001</paymentType>\n<paidAmnt>88</paidAmnt>"), std::string::npos);
    EXPECT_NE(t1005.find("<signature>SIG+/=</signature>\n<keyVersion>1</keyVersion>"), std::string::npos);

    // Invoiced sales and receipts outside the range are no cash transactions.
    EXPECT_TRUE(Transaction(lines, "-1").empty());
    EXPECT_TRUE(Transaction(lines, "1006").empty());
}

// Money is exact to 1/10000 as the database's money columns are: a sale of 0.3 and the return
// of three at 0.1 net to 0, so the receipt is a sales receipt with sums of 0, a VAT summary of
// 0 on the debit side, though the engine's binary sums differ.
TEST_F(SaftExport, SalesAndReturnsThatCancelInDecimalsNetToExactlyZero) {
    saft::test::Exec(*session_, {
        "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) values "
        "(81, 1007, 1, '2024-03-09', '16:00', 'V1', 1, 1, 0.3, 0.075)",
        "insert into Varuaterkop (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) values "
        "(82, 1007, 1, '2024-03-09', '16:00', 'V1', 1, 3, 0.1, 0.025)"});
    const std::string t1007 = Joined(Transaction(Export(), "1007"));
    EXPECT_NE(t1007.find("<transType>11001</transType>\n<transAmntIn>0</transAmntIn>\n"
                         "<transAmntEx>0</transAmntEx>"),
              std::string::npos) << t1007;
    EXPECT_NE(t1007.find("</ctLine>\n<vat>\n<vatCode>3</vatCode>\n<vatPerc>25</vatPerc>\n"
                         "<vatAmnt>0</vatAmnt>\n<vatAmntTp>D</vatAmntTp>\n<vatBasAmnt>0</vatBasAmnt>"),
              std::string::npos) << t1007;
    // The return refunds the whole sale: nothing is left to pay, so no payment at all.
    EXPECT_EQ(t1007.find("<payment>"), std::string::npos) << t1007;
}

// A returned line takes the decimal quantity kept for it as a return, not that of a sold line
// with the same line id.
TEST_F(SaftExport, ReturnedLineTakesItsOwnDecimalQuantity) {
    saft::test::Exec(*session_, {
        "insert into Varuaterkop (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) values "
        "(41, 1008, 1, '2024-03-13', '09:00', 'V1', 1, 1, 40, 10)",
        "insert into VaruForsDecimal (LopNr, LopNrVa, Antal) values (2, 41, 1.5)"});
    const auto lines = Export();
    EXPECT_TRUE(Has(Transaction(lines, "1008"), "<qnt>1.5</qnt>")) << Joined(Transaction(lines, "1008"));
    EXPECT_TRUE(Has(Transaction(lines, "1004"), "<qnt>0.75</qnt>"));  // the sold line 41
}

// A range without sales, returns or ticket records: the frame, the fixed tables and a location
// without registers.
TEST_F(SaftExport, EmptyRangeWritesTheFrameWithoutRegisters) {
    const std::string all = Joined(Export("2025-01-01", "2025-01-31"));
    EXPECT_NE(all.find("<customersSuppliers>\n</customersSuppliers>\n<generalLedger>"), std::string::npos);
    EXPECT_NE(all.find("<articles>\n</articles>\n<basics>\n<basic>\n<basicType>08</basicType>"),
              std::string::npos);
    EXPECT_NE(all.find("<location>\n<name>Fjord butikk S\xC3\xB8r</name>\n<streetAddress>\n"
                       "<streetname>Storgata 1</streetname>\n<city>Oslo</city>\n<postalCode>0155</postalCode>\n"
                       "</streetAddress>\n</location>\n</company>\n</auditfile>\n"),
              std::string::npos) << all;
}

TEST_F(SaftExport, MasterDataAndRegisters) {
    // Register 4 only took a return; register 1 also has a ticket record.
    saft::test::Exec(*session_, {
        "insert into Varuaterkop (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) values "
        "(91, 4001, 4, '2024-03-12', '09:00', 'V1', 1, 1, 8, 2)",
        "insert into KassaBilj (ID, TerminalID, Datum, SalongNr, Status, BioTyp, Rekvis) values "
        "(5, 1, '2024-03-12', 0, 'U', '', 0)"});
    const auto lines = Export();
    const std::string all = Joined(lines);
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ(lines.back(), "</auditfile>");
    EXPECT_EQ(XmlErrors(Out()), "");

    // A customer without company name: first and last name run together. A KundStat
    // customer missing from the register writes nothing.
    EXPECT_NE(all.find("<customersSuppliers>\n<customerSupplier>\n<custSupID>K7</custSupID>\n"
                       "<custSupName>OlaNordmann</custSupName>"),
              std::string::npos);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<customerSupplier>"), 1);
    // U strips markup characters; the location name is converted to UTF-8.
    EXPECT_TRUE(Has(lines, "<companyName>Fjord  Fisk AS</companyName>"));
    EXPECT_TRUE(Has(lines, "<name>Fjord butikk S\xC3\xB8r</name>"));
    EXPECT_TRUE(Has(lines, "<softwareVersion>38.5 2.1.0</softwareVersion>"));

    // Registers in order of first appearance: sales, then returns, then ticket records; each
    // once.
    std::vector<std::string> registers;
    for (const auto& l : lines)
        if (l.starts_with("<registerID>")) registers.push_back(l);
    EXPECT_EQ(registers, (std::vector<std::string>{"<registerID>1</registerID>", "<registerID>2</registerID>",
                                                   "<registerID>4</registerID>", "<registerID>3</registerID>"}));
    EXPECT_NE(all.find("<registerID>3</registerID>\n</cashregister>"), std::string::npos);
}

// The validator the tests rely on, on the example the tax administration publishes with its
// schema: valid as published, and invalid once a required element is taken out.
TEST(SaftSchema, PublishedExampleValidatesAndAMissingElementDoesNot) {
    const std::string example = ReadFile(SourceDir() + "/tests/data/saft/example-cash-register.xml");
    EXPECT_EQ(vandrel::test::SaftSchemaErrors(example), "");
    std::string broken = example;
    const std::size_t start = broken.find("<curCode>");
    ASSERT_NE(start, std::string::npos);
    broken.erase(start, broken.find("</curCode>") + 10 - start);
    EXPECT_NE(vandrel::test::SaftSchemaErrors(broken), "");
}

TEST_F(SaftExport, SchemaStrictFileValidates) {
    Settings().schemaStrict = true;
    const auto lines = Export();
    EXPECT_EQ(SchemaErrors(Out()), "");
    EXPECT_TRUE(Has(lines, "<transTime>10:00:00</transTime>"));
    EXPECT_TRUE(Has(lines, "<eMail>ola@example.no</eMail>"));
    EXPECT_TRUE(Has(lines, "<ledgerAccount>"));

    // The default file, as the system has always written it, does not.
    Settings().schemaStrict = false;
    Export();
    EXPECT_EQ(XmlErrors(Out()), "");
    EXPECT_NE(SchemaErrors(Out()), "");
}

// The version is the one guarded read: without it the default file leaves the line out; the
// schema wants it, with at most 20 characters, so a strict file always has it.
TEST_F(SaftExport, SoftwareVersionLineWhenTheVersionIsLongOrMissing) {
    saft::test::Exec(*session_, {"update VersionInfo set Programversion = '2.1.0-build.123456789'"});
    EXPECT_TRUE(Has(Export(), "<softwareVersion>38.5 2.1.0-build.123456789</softwareVersion>"));
    Settings().schemaStrict = true;
    EXPECT_TRUE(Has(Export(), "<softwareVersion>38.5 2.1.0-build.123</softwareVersion>"));

    saft::test::Exec(*session_, {"drop table VersionInfo"});
    auto lines = Export();
    EXPECT_TRUE(Has(lines, "<softwareVersion>38.5</softwareVersion>"));
    EXPECT_EQ(SchemaErrors(Out()), "");
    Settings().schemaStrict = false;
    lines = Export();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("<softwareVersion>"); }),
              0);
    EXPECT_TRUE(Has(lines, "<softwareDesc>Ulmar Sorvik</softwareDesc>"));
    EXPECT_EQ(lines.back(), "</auditfile>");
}

TEST_F(SaftExport, GoldenFile) {
    auto lines = Export();
    for (auto& l : lines) {
        l = std::regex_replace(l, std::regex("^<dateCreated>.*</dateCreated>$"), "<dateCreated></dateCreated>");
        l = std::regex_replace(l, std::regex("^<timeCreated>.*</timeCreated>$"), "<timeCreated></timeCreated>");
    }
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    const std::string golden = SourceDir() + "/tests/saft/golden/fixture_saft.xml";
    if (std::getenv("VANDREL_UPDATE_GOLDEN")) vandrel::test::WriteFile(golden, text);
    EXPECT_EQ(text, ReadFile(golden));
}

// A bound that is no date stops the export before anything is read or written.
TEST_F(SaftExport, AnUnparsableBoundStopsTheExportBeforeItWrites) {
    for (const auto& [from, to] : {std::pair{"2024-13-45", "2024-03-31"}, {"2024-03-01", "garbage"},
                                   {"2024-03-01", "2024-03-31'"}}) {
        ui::RecordingUi ui;
        TF_Vandrel window(ui, true);
        try {
            ExportSAFT(window, from, to, Out());
            ADD_FAILURE() << "no error for " << from << " " << to;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find("is not a date: give it as yyyy-mm-dd"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(Out()));
        EXPECT_FALSE(std::filesystem::exists(Out() + ".incomplete"));
        EXPECT_TRUE(ui.messages.empty());
    }
}

// The bounds are read with the regional settings: a day-first date is not taken month-first
// and a changed separator still finds the period's receipts.
TEST_F(SaftExport, BoundsTypedInTheRegionalFormSelectThePeriod) {
    const auto iso = Export("2024-03-01", "2024-03-31");
    Regional().shortDateFormat = "dd/mm/yyyy";
    Regional().dateSeparator = '.';
    const auto regional = Export("01.03.2024", "31.03.2024");
    ResetRegionalSettings();
    auto receipts = [](const std::vector<std::string>& lines) {
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.rfind("<nr>", 0) == 0; });
    };
    EXPECT_GT(receipts(iso), 0);
    EXPECT_EQ(receipts(regional), receipts(iso));
    EXPECT_TRUE(Has(regional, "<startDate>01.03.2024</startDate>"));
    EXPECT_TRUE(Has(regional, "<fiscalYear>2024</fiscalYear>"));
}

// Control characters from the database cannot be in an XML 1.0 file: the shared writer drops
// them, so the file stays well-formed in both modes.
TEST_F(SaftExport, ControlCharactersFromTheDatabaseLeaveTheFileWellFormed) {
    saft::test::Exec(*session_, {"update Kundregister set KundNr = 'K' + char(8) + '7', Fornamn = 'Ola' + char(1) "
                                 "where LopNr = 7"});
    for (const bool strict : {false, true}) {
        Settings().schemaStrict = strict;
        const auto lines = Export();
        EXPECT_TRUE(Has(lines, "<custSupID>K7</custSupID>")) << strict;
        EXPECT_EQ(XmlErrors(Out()), "") << strict;
    }
}

// On a console the receipts done of each register's receipts of the period show; the window
// keeps its caption.
TEST_F(SaftExport, AConsoleSeesTheReceiptsDonePerRegister) {
    ui::RecordingUi ui;
    {
        TF_Vandrel window(ui, true);
        ExportSAFT(window, "2024-03-01", "2024-03-31", Out());
    }
    ASSERT_FALSE(ui.consoleProgress.empty());
    EXPECT_EQ(ui.consoleProgress.front().rfind("SAF-T: register 1 (1 of ", 0), 0u) << ui.consoleProgress.front();
    EXPECT_NE(ui.consoleProgress.front().find("), receipt 1 of "), std::string::npos);
    // Each register ends at its total.
    for (std::size_t i = 0; i < ui.consoleProgress.size(); ++i) {
        const std::string& text = ui.consoleProgress[i];
        const bool last = i + 1 == ui.consoleProgress.size() ||
                          ui.consoleProgress[i + 1].substr(0, 20) != text.substr(0, 20);
        if (!last) continue;
        const std::string counts = text.substr(text.rfind("receipt ") + 8);
        EXPECT_EQ(counts.substr(0, counts.find(' ')), counts.substr(counts.rfind(' ') + 1)) << text;
    }
    const auto lines = Lines(ReadFile(Out()));  // one progress text per receipt written
    EXPECT_EQ(static_cast<std::ptrdiff_t>(ui.consoleProgress.size()),
              std::count(lines.begin(), lines.end(), "<cashtransaction>"));
    EXPECT_EQ(ui.captions, (std::vector<std::string>{"Exporting data"}));
}

// Rows of the period the comparisons would miss are named in one warning; the export goes on.
TEST_F(SaftExport, RowsOfThePeriodInAnotherDateFormAreWarnedAbout) {
    ui::RecordingUi ui;
    // Past the library, which would store its own literal in the stored form.
    saft::test::Exec(*session_, {"update Varuforsalj set Datum = julianday('2024-03-04') where LopNr = 11"});
    {
        TF_Vandrel window(ui, true);
        ExportSAFT(window, "2024-03-01", "2024-03-31", Out());
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, ui::MessageKind::Warning);
    EXPECT_NE(ui.messages[0].text.find("Varuforsalj.Datum: 1 row(s) with a date-time not in the stored form"),
              std::string::npos)
        << ui.messages[0].text;
    EXPECT_EQ(Lines(ReadFile(Out())).back(), "</auditfile>");
}

// A failed run keeps what it gathered beside the target and leaves the previous file alone;
// the error says where the gathered part is.
TEST_F(SaftExport, AQueryErrorPassesOnAfterSavingWhatWasGathered) {
    vandrel::test::WriteFile(Out(), "the good file of yesterday");
    saft::test::Exec(*session_, {"drop table ForsKopiaUt"});
    ui::RecordingUi ui;
    TF_Vandrel window(ui, true);
    try {
        ExportSAFT(window, "2024-03-01", "2024-03-31", Out());
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("saved as " + Out() + ".incomplete"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadFile(Out()), "the good file of yesterday");
    const auto lines = Lines(ReadFile(Out() + ".incomplete"));
    ASSERT_FALSE(lines.empty());
    // The first receipt got as far as its receipt number, just before the copies.
    EXPECT_EQ(lines.back(), "<receiptNum>1</receiptNum>");
    EXPECT_TRUE(Has(lines, "<nr>1001</nr>"));
    EXPECT_FALSE(Has(lines, "<nr>1002</nr>"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SaftExport, ValuesPastedIntoSqlAreSafe) {
    // (A date text with an apostrophe is no date: AnUnparsableBoundStopsTheExportBeforeItWrites.)
    // A terminal id that is not a number is not pasted into a statement: the export stops
    // with an error naming it, and what was gathered is kept beside the target.
    saft::test::Exec(*session_, {"insert into KassaBilj (ID, TerminalID, Datum, Status) values "
                                 "(9, '1 or 1=1', '2024-03-12', 'U')"});
    ui::RecordingUi ui;
    TF_Vandrel window(ui, true);
    try {
        ExportSAFT(window, "2024-03-01", "2024-03-31", Out());
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("'1 or 1=1' is not a number"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(Out()));
    const auto lines = Lines(ReadFile(Out() + ".incomplete"));
    EXPECT_EQ(lines.back(), "</streetAddress>");
    EXPECT_TRUE(Has(lines, "<location>"));
    EXPECT_FALSE(Has(lines, "<cashregister>"));
}

TEST(SaftExportDemo, DemoShopIsWellFormedAndStrictValidates) {
    TempDir dir;
    auto session = db::Session::Open("sqlite:" + dir.file("demo.db"));
    try {
        demo::MakeDemoShop(*session, demo::DemoOptions{300, 7});
    } catch (const Error& e) {
        GTEST_SKIP() << e.what();
    }
    db::SetCurrentSession(session);
    ResetRegionalSettings();
    for (bool strict : {false, true}) {
        Settings().schemaStrict = strict;
        ui::RecordingUi ui;
        TF_Vandrel window(ui, true);
        ExportSAFT(window, "2000-01-01", "2099-12-31", dir.file("demo.xml"));
        const std::string file = ReadFile(dir.file("demo.xml"));
        EXPECT_TRUE(IsValidUtf8(file));
        EXPECT_NE(file.find("<cashtransaction>"), std::string::npos);
        EXPECT_EQ(XmlErrors(dir.file("demo.xml")), "") << "strict " << strict;
        if (strict) {
            EXPECT_EQ(SchemaErrors(dir.file("demo.xml")), "");
        }
    }
    Settings().schemaStrict = false;
    db::SetCurrentSession(nullptr);
}

}  // namespace
}  // namespace vandrel::saft
