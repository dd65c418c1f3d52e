// The sales and sales-per-day exports on a small shop: golden files on both backends, the
// statement as sent, the period prompt, and the stops that write nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "common/text.h"

#include "flatfile/date_pattern.h"
#include "flatfile/sales_export.h"
#include "flatfile/sales_per_day_export.h"
#include "flatfile/sales_period.h"
#include "sales_shop.h"

namespace vandrel::flatfile {
namespace {

using test_shop::SalesShopTest;
namespace fs = std::filesystem;

const test_shop::Export kSales = ExportSales;
const test_shop::Export kSalesPerDay = ExportSalesPerDay;

// ---- Golden files ---------------------------------------------------------------------------

struct GoldenCase {
    const char* name;  // golden/<name>_utdata.txt gives <name>.txt
    const test_shop::Export* run;
};

// sales_customer: TAB with header, prefix and suffix; customer and supplier values together
//   (the supplier's columns then read "_1"), Anna Berg as AnnaBerg, the surcharge of the
//   article's supplier, a return of 2 pieces, a line without article after one with, an
//   invoiced sale, notes kept to one field, dates with the definition's separator.
// sales_filtered: two item groups (one with an apostrophe), terminal 3 only, the supplier's
//   postal code as its only value.
// per_day_groups: the group's VAT rate and the VAT sum together, invoices left out.
// per_day_suppliers: per supplier and day; a TAB in the supplier's note.
// per_day_groups_suppliers: per group, supplier and day, invoices included.
void PrintTo(const GoldenCase& golden, std::ostream* out) { *out << golden.name; }

const GoldenCase kGoldenCases[] = {
    {"sales_customer", &kSales},
    {"sales_filtered", &kSales},
    {"per_day_groups", &kSalesPerDay},
    {"per_day_suppliers", &kSalesPerDay},
    {"per_day_groups_suppliers", &kSalesPerDay},
};

class SalesGoldenTest : public SalesShopTest,
                        public ::testing::WithParamInterface<std::tuple<GoldenCase, const char*>> {};

TEST_P(SalesGoldenTest, WritesTheGoldenFile) {
    const auto& [golden, backend] = GetParam();
    if (std::string(backend) == "odbc") UseOdbc();
    const std::string folder = test::SourceDir() + "/tests/flatfile/golden/";
    Definition(test::ReadFile(folder + golden.name + "_utdata.txt"));
    Run(*golden.run);
    EXPECT_TRUE(ui.messages.empty()) << Message();
    const std::string written = test::ReadFile(output);
    // VANDREL_WRITE_GOLDEN=1 writes a new golden file, to be read through before committing.
    if (std::getenv("VANDREL_WRITE_GOLDEN")) test::WriteFile(folder + golden.name + ".txt", written);
    EXPECT_EQ(written, test::ReadFile(folder + golden.name + ".txt"));
}

INSTANTIATE_TEST_SUITE_P(Backends, SalesGoldenTest,
                         ::testing::Combine(::testing::ValuesIn(kGoldenCases), ::testing::Values("sqlite", "odbc")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

// ---- The statement as sent -------------------------------------------------------------------

TEST_F(SalesShopTest, TheDumpShowsTheSalesStatementWithItsGroupConditionAndSortKeys) {
    test::WriteFile(dir.file("program/vandrel.txt"), "");
    const auto lines = RunWith(kSales, "[SALESREFUND]\nRECEIPTNO=1\n[CASHREGISTER]\nONLYTERMINALID=3\n",
                               "SALE_ITEMGROUP=Kl\xE4" "der,Barn's\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"1001;", "1003;", "1005;"}));
    EXPECT_EQ(test::ReadFile(dir.file("program/vandrel.txt")),
              "Select 0 as TYP, VF.LopNr as RadLopNr, VF.*, VFR.Rabatt, V.*, K.*\r\n"
              "From Varuforsalj VF\r\n"
              "Left outer join Vargrupp V on (V.GruppID = VF.Varugrupp)\r\n"
              "Left outer join Konfektyr K on (K.Varukod = VF.Varukod)\r\n"
              "Left outer join VaruForsRab VFR on (VFR.ForsNr = VF.ForsNr and VFR.LopNrVF = VF.LopNr)\r\n"
              "Where VF.Datum >='2024-03-01' and VF.Datum <='2024-03-31'\r\n"
              "And VF.TerminalID =3\r\n"
              "And (V.Text ='Kl\xE4" "der' or V.Text ='Barn''s')\r\n"
              "Union Select 1 as TYP, VA.LopNr as RadLopNr, VA.*, VFA.Rabatt, VGA.*, KA.*\r\n"
              "from Varuaterkop VA\r\n"
              "Left outer join Vargrupp VGA on (VGA.GruppID = VA.Varugrupp)\r\n"
              "Left outer join Konfektyr KA on (KA.Varukod = VA.Varukod)\r\n"
              "Left outer join VaruForsRab VFA on (VFA.ForsNr = VA.ForsNr and VFA.LopNrVF = VA.LopNr)\r\n"
              "Where VA.Datum >='2024-03-01' and VA.Datum <='2024-03-31'\r\n"
              "And VA.TerminalID =3\r\n"
              "And (VGA.Text ='Kl\xE4" "der' or VGA.Text ='Barn''s')\r\n"
              "Order by TYP, Datum, Klockslag, ForsNr, RadLopNr\r\n");
    EXPECT_EQ(ui.captions.back(), "Exporting sales data: 3/3");

    // One group name alone, entries taken as written (a blank after the comma stays).
    EXPECT_EQ(RunWith(kSales, "[SALESREFUND]\nRECEIPTNO=1\n", "SALE_ITEMGROUP=Barn's\n"),
              std::vector<std::string>{"1003;"});
    EXPECT_EQ(RunWith(kSales, "[SALESREFUND]\nRECEIPTNO=1\n", "SALE_ITEMGROUP=Cyklar, Barn's\n"),
              (std::vector<std::string>{"1001;", "1006;"}));
}

TEST_F(SalesShopTest, TheDumpShowsTheDayStatementActuallySent) {
    test::WriteFile(dir.file("program/vandrel.txt"), "");
    RunWith(kSalesPerDay, "[SALESPERDAY]\nDATE=1\nNETTO=2\n[SUPPLIER]\nNAME=3\nNO=4\n", "");
    EXPECT_EQ(test::ReadFile(dir.file("program/vandrel.txt")),
              "select  L.Namn,L.Nr, Sum(F.NettoRad) Netto, Sum(F.MomsRad) Moms, F.Datum from LevReg L\r\n"
              "Join Konfektyr K on(K.LevID = L.LopNr)\r\n"
              "Join (Select Varugrupp, Varukod, Datum, NettoBelopp*Qty as NettoRad, MomsBelopp*Qty as MomsRad from "
              "Varuforsalj where Datum >= '2024-03-01' and Datum <= '2024-03-31'\r\n"
              " Union All Select Varugrupp, Varukod, Datum, -(NettoBelopp*Qty), -(MomsBelopp*Qty) from Varuaterkop"
              " where Datum >= '2024-03-01' and Datum <= '2024-03-31') F\r\n"
              "on (F.Varukod=K.Varukod)\r\n"
              "group by  L.Namn,L.Nr, F.Datum\r\n"
              "order by F.Datum, L.Namn, Netto\r\n");
}

// ---- Values -----------------------------------------------------------------------------------

TEST_F(SalesShopTest, EverySaleAndCustomerValueComesFromItsSource) {
    const char* const keys[] = {
        "[SALESREFUND]", "RECEIPTNO", "SALESDATE", "SALESTIME", "QTY", "SALESPRICE", "SALESPRICEVAT", "VAT", "DISCOUNT",
        "[CUSTOMER]", "NO", "NAME", "COMPANYNAME", "ADR1", "ZIPCODE", "CITY", "ORGNO", "PHONE", "MOBILE", "FAX", "EMAIL",
        "CONTACT", "NOTE", "BONUSCARD",
        "[CASHREGISTER]", "TERMINALID",
    };
    std::string sections;
    int column = 62;  // the sale and customer values follow the 62 article and cash-register values
    for (const std::string key : keys)
        sections += key.front() == '[' ? key + "\n" : key + "=" + std::to_string(++column) + "\n";
    sections += "TERMINALID=85\n";
    const auto lines = RunWith(kSales, sections + "[ITEM]\nITEMNO=1\n");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], "A-12'A;1001;2024-03-01;10:15;1;3999,60;4999,50;999,90;500,00;K-1;AnnaBerg;Berg AB;"
                        "Ringv\xE4gen 2;11826;Stockholm;800101-1234;08-222;070-333;08-444;anna@berg.se;Bo;"
                        "Stamkund  sedan 2019;B77;4;");
    EXPECT_EQ(lines[2], ";1001;2024-03-01;10:15;1;80,00;100,00;20,00;0;;;;;;;;;;;;;;;4;");
}

TEST_F(SalesShopTest, ALineWithoutArticleLeavesEveryArticleColumnEmpty) {
    const auto lines = RunWith(kSales, "[SALESREFUND]\nRECEIPTNO=1\n[ITEM]\nITEMNO=2\nDESCRIPTION=3\nSALESPRICE=4\n"
                                       "PURCHASEPRICE=5\nINSURANCE=6\nSTOCK=7\nDECSTOCK=8\nUNIT=9\nBARCODE=10\n");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], "1001;A-12'A;Cykel;4999,50;3000,00;N;2;2,00;st;7310002;");
    EXPECT_EQ(lines[2], "1001;;;;;;;;;;");
}

TEST_F(SalesShopTest, NullOrUnreadableAmountsAreZero) {
    Execute("update Varuforsalj set NettoBelopp = null, MomsBelopp = 'x' where LopNr = 3");
    const auto lines = RunWith(kSales, "[SALESREFUND]\nRECEIPTNO=1\nSALESPRICE=2\nSALESPRICEVAT=3\nVAT=4\n");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "1002;0;0;0;");
}

// The surcharge belongs to the article's supplier, also when a customer's running number
// (here 3, which has a surcharge row of its own) comes before the supplier's in the result.
TEST_F(SalesShopTest, TheSurchargeIsTheArticlesSuppliers) {
    const auto lines = RunWith(kSales, "[SALESREFUND]\nRECEIPTNO=1\n[SUPPLIER]\nSURCHARGE=2\n[CUSTOMER]\nNAME=3\n");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "1002;;;");             // supplier 8 has no surcharge
    EXPECT_EQ(lines[1], "1001;12,5;AnnaBerg;");  // supplier 7
    EXPECT_EQ(lines[2], "1001;;;");             // no article, no supplier: no statement
}

// ---- Dates --------------------------------------------------------------------------------------

TEST_F(SalesShopTest, RowsAreReadWithTheDashAndItStaysAfterwards) {
    // SALESDATE follows the definition's separator; the created date of the article lookup is
    // a column text, which follows the process separator: "-" while the rows are read.
    Execute("insert into Konfektyr_Andrad (Varukod, datum, datum_andrad) values ('100', '2024-01-15', '2024-01-16')");
    auto lines = RunWith(kSales, "[SALESREFUND]\nSALESDATE=1\n[ITEM]\nCREATED=2\n",
                         "DATEFORMAT=dd/mm/yyyy\nDATESEPARATOR=/\n");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "01/03/2024;2024-01-15;");
    EXPECT_EQ(Regional().dateSeparator, '-');

    // Without rows the definition's separator stays.
    Run(kSales, "2023-01-01", "2023-01-31");
    EXPECT_EQ(Regional().dateSeparator, '/');
    Definition("[GENERAL]\nSEPARATOR=;\nDATESEPARATOR=.\n[SALESPERDAY]\nDATE=1\n[ITEMGROUP]\nTEXT=2\n");
    Run(kSalesPerDay);
    EXPECT_EQ(Regional().dateSeparator, '-');
    EXPECT_EQ(Lines().front(), "2024-03-01;Cyklar;");
}

TEST_F(SalesShopTest, PeriodDatesAreReadWithTheRegionalSettings) {
    // Typed as the regional short date format says, or as yyyy-mm-dd; pasted as yyyy-mm-dd.
    test::WriteFile(dir.file("program/vandrel.txt"), "");
    Regional().shortDateFormat = "dd/mm/yyyy";
    Regional().dateSeparator = '.';
    Definition("[GENERAL]\nSEPARATOR=;\nDATESEPARATOR=.\n[SALESREFUND]\nRECEIPTNO=1\n");
    Run(kSales, "01.03.2024", "2024-03-01");
    EXPECT_TRUE(ui.messages.empty()) << Message();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1002;", "1001;", "1001;"}));
    EXPECT_NE(test::ReadFile(dir.file("program/vandrel.txt")).find("Where VF.Datum >='2024-03-01' and VF.Datum <='2024-03-01'"),
              std::string::npos);
}

TEST(MomentColumnTest, DateTimesAndClockTextsInAPattern) {
    struct Case {
        db::Value value;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {db::Value::OfDateTime({2024, 3, 1, 14, 5, 0, 0}), "dd/mm/yyyy hh:mm", "01.03.2024 14:05"},
        {db::Value::OfText("2024-03-01 14:05:09"), "yyyymmdd hhnnss", "20240301 140509"},
        {db::Value::OfText("9:30"), "hh:mm", "09:30"},
        {db::Value::OfText("09:30:15"), "h.nn.ss", "9.30.15"},
        {db::Value::OfText("25:00"), "hh:mm", "25:00"},       // no time of day: as it is
        {db::Value::OfText("snart"), "hh:mm", "snart"},
        {db::Value::Null(), "hh:mm", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatMomentColumn(db::Field(c.value, "x"), c.pattern, '.'), c.text) << c.text;
}

// ---- The period prompt -----------------------------------------------------------------------

TEST_F(SalesShopTest, AnEmptyFromDateAsksForThePeriod) {
    Definition("[GENERAL]\nSEPARATOR=;\n[SALESREFUND]\nRECEIPTNO=1\n[CASHREGISTER]\nONLYTERMINALID=1\n");
    for (const test_shop::Export* run : {&kSales, &kSalesPerDay}) {
        ui.inputDialogs.clear();
        ui.answers = {std::string("2024-03-01"), std::string("2024-03-31")};
        Run(*run, "", "");
        ASSERT_EQ(ui.inputDialogs.size(), 1u);
        EXPECT_EQ(ui.inputDialogs[0].caption, "Enter date");
        EXPECT_EQ(ui.inputDialogs[0].fieldSpecification,
                  std::string("From date\x01R\x01" "10\x01\x02Until date\x01R\x01" "10\x01"));
        Definition("[GENERAL]\nSEPARATOR=;\n[SALESPERDAY]\nDATE=1\n[ITEMGROUP]\nTEXT=2\n");
    }
    EXPECT_EQ(Lines().size(), 5u);  // the month's day totals

    // The answer's apostrophes go, as the dialog's text always loses them.
    Definition("[GENERAL]\nSEPARATOR=;\n[SALESREFUND]\nRECEIPTNO=1\n[CASHREGISTER]\nONLYTERMINALID=1\n");
    ui.answers = {std::string("2024-03-01'"), std::string("2024-03-01")};
    Run(kSales, "", "2024-12-31");
    EXPECT_TRUE(ui.messages.empty()) << Message();
    EXPECT_EQ(Lines(), std::vector<std::string>{"1002;"});
}

TEST_F(SalesShopTest, ABadOrCancelledPeriodWritesNothing) {
    const std::string previous = "earlier export\r\n";
    struct Case {
        const char* what;
        std::vector<std::optional<std::string>> answers;  // none: the dates are given
        const char* from;
        const char* until;
        const char* message;  // nullptr: stops without a message
    };
    const Case cases[] = {
        {"cancelled", {std::nullopt}, "", "", nullptr},
        {"bad from date", {std::string("2024-02-30"), std::string("2024-03-31")}, "", "", "Not a valid from date"},
        {"bad until date", {std::string("2024-03-01"), std::string("31 mars")}, "", "", "Not a valid until date"},
        {"both left empty", {std::string(""), std::string("")}, "", "", "Not a valid from date"},
        {"bad date given", {}, "2024-03-01", "2024-03-01' or 1=1 --", "Not a valid until date"},
    };
    Definition("[GENERAL]\nSEPARATOR=;\n[SALESREFUND]\nRECEIPTNO=1\n[SALESPERDAY]\nDATE=1\n[ITEMGROUP]\nTEXT=2\n");
    for (const test_shop::Export* run : {&kSales, &kSalesPerDay}) {
        for (const Case& c : cases) {
            test::WriteFile(output, previous);
            ui.messages.clear();
            ui.answers.assign(c.answers.begin(), c.answers.end());
            Run(*run, c.from, c.until);
            EXPECT_EQ(test::ReadFile(output), previous) << c.what;
            EXPECT_EQ(failed, c.message != nullptr) << c.what;  // a cancel is no failure
            if (!c.message) {
                EXPECT_TRUE(ui.messages.empty()) << c.what << ": " << Message();
                continue;
            }
            ASSERT_EQ(ui.messages.size(), 1u) << c.what;
            EXPECT_EQ(ui.messages[0].kind, ui::MessageKind::Error) << c.what;
            EXPECT_EQ(ui.messages[0].text, c.message) << c.what;
        }
    }
}

// ---- Stops and errors ----------------------------------------------------------------------------

TEST_F(SalesShopTest, DefinitionMistakesStopWithAWarningAndWriteNothing) {
    struct Case {
        const test_shop::Export* run;
        const char* definition;
        const char* message;  // the start of the warning
    };
    const Case cases[] = {
        {&kSales, "[GENERAL]\nSEPARATOR=;\n[CASHREGISTER]\nONLYTERMINALID=3 or 1=1\n",
         "Export: DEF ONLYTERMINALID must be a terminal number, not \"3 or 1=1\""},
        {&kSales, "[GENERAL]\nSEPARATOR=;\n[CASHREGISTER]\nONLYTERMINALID=tre\n", "Export: DEF ONLYTERMINALID"},
        {&kSales, "[GENERAL]\nSEPARATOR=tab\nALTERNATIVEBARCODE=Tab\n",
         "Alternative barcode separator can not be same as ordinary separator!"},
        {&kSalesPerDay, "[GENERAL]\nSEPARATOR=;\n[ITEMGROUP]\nTEXT=1\n", "You must include field DATE in [SALESPERDAY]"},
        {&kSalesPerDay, "[SALESPERDAY]\nDATE=1\n", "Export: DEF Missing one or more important instructions"},
    };
    for (const Case& c : cases) {
        test::WriteFile(output, "earlier\r\n");
        ui.messages.clear();
        ui.inputDialogs.clear();
        Definition(c.definition);
        Run(*c.run);
        ASSERT_EQ(ui.messages.size(), 1u) << c.definition;
        EXPECT_EQ(ui.messages[0].kind, ui::MessageKind::Warning) << c.definition;
        EXPECT_EQ(ui.messages[0].text.rfind(c.message, 0), 0u) << ui.messages[0].text;
        EXPECT_TRUE(failed) << c.definition;  // the host learns that nothing was written
        EXPECT_EQ(test::ReadFile(output), "earlier\r\n") << c.definition;
    }
    // A missing definition is said before anything is asked.
    fs::remove(dir.file("host/EXPORT/DEF/utdata.txt"));
    ui.messages.clear();
    Run(kSales, "", "");
    EXPECT_TRUE(ui.inputDialogs.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Export: " + dir.file("host") + "/EXPORT/DEF/utdata.txt Doesnt exist!");
}

TEST_F(SalesShopTest, ErrorsWhileExportingShowTheErrorBoxAndKeepTheEarlierFile) {
    struct Case {
        const char* what;
        const test_shop::Export* run;
        const char* definition;
        const char* setup;  // undone by the next case's fresh shop
    };
    const Case cases[] = {
        {"neither item group nor supplier", &kSalesPerDay, "[SALESPERDAY]\nDATE=1\nNETTO=2\n", nullptr},
        {"only MAKRO, which is never selected", &kSalesPerDay, "[SALESPERDAY]\nDATE=1\n[ITEMGROUP]\nMAKRO=2\n", nullptr},
        {"the sales table missing", &kSales, "[SALESREFUND]\nRECEIPTNO=1\n", "alter table Varuaterkop rename to Gone"},
        {"a customer column missing", &kSales, "[CUSTOMER]\nMOBILE=1\n", "alter table Kundregister drop column Mobil"},
        {"the day tables missing", &kSalesPerDay, "[SALESPERDAY]\nDATE=1\n[ITEMGROUP]\nTEXT=2\n",
         "alter table Varuforsalj rename to Gone2"},
    };
    for (const Case& c : cases) {
        test::WriteFile(output, "earlier\r\n");
        ui.messages.clear();
        if (c.setup) Execute(c.setup);
        Definition(std::string("[GENERAL]\nSEPARATOR=;\n") + c.definition);
        Run(*c.run);
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui.messages[0].kind, ui::MessageKind::Error) << c.what;
        EXPECT_EQ(ui.messages[0].text.rfind("Error occurred while exporting: ", 0), 0u) << ui.messages[0].text;
        EXPECT_EQ(test::ReadFile(output), "earlier\r\n") << c.what;
    }
}

TEST_F(SalesShopTest, NoRowsGiveTheHeaderAloneAndLeaveTheCaption) {
    Definition("[GENERAL]\nSEPARATOR=;\n[HEADER]\nHEADER=H\n[SALESREFUND]\nRECEIPTNO=1\n"
               "[SALESPERDAY]\nDATE=1\n[ITEMGROUP]\nTEXT=2\n");
    for (const test_shop::Export* run : {&kSales, &kSalesPerDay}) {
        ui.captions.clear();
        Run(*run, "2023-01-01", "2023-12-31");
        EXPECT_EQ(test::ReadFile(output), "H\r\n");
        EXPECT_EQ(ui.captions, std::vector<std::string>{"Exporting data"});
    }
}

// ---- Day totals on the demo shop ----------------------------------------------------------------

// Each day's NETTO column, summed over its lines, is the day's sold net minus its returned net
// as the tables hold them, also on days where a group has returns only; and the year's lines
// add up to the year's sales minus its returns.
TEST(SalesPerDayDemoTest, EachDaysNetIsItsSalesMinusItsReturns) {
    ResetRegionalSettings();
    test::TempDir dir;
    auto session = db::Session::Open("sqlite:" + dir.file("demo.db"));
    demo::MakeDemoShop(*session, {});
    demo::MakeDemoHostDirectory(dir.file("host"));
    db::SetCurrentSession(session);

    // Net per day in 1/100, straight from the tables.
    std::map<std::string, double> expected;
    const auto addDays = [&](const char* table, double sign) {
        db::Query q;
        q.Add(std::string("select Datum, Sum(NettoBelopp*Qty) Netto from ") + table +
              " where Datum >= '2024-01-01' and Datum <= '2024-12-31' group by Datum");
        q.Open();
        for (; !q.Eof(); q.Next()) expected[q.AsString("Datum")] += sign * q.AsFloat("Netto");
    };
    addDays("Varuforsalj", 1);
    addDays("Varuaterkop", -1);
    db::Query returnsOnly;
    returnsOnly.Add("select Count(*) Antal from Varuaterkop A where not exists (select 1 from Varuforsalj F"
                    " where F.Datum = A.Datum and F.Varugrupp = A.Varugrupp)");
    returnsOnly.Open();
    ASSERT_GT(returnsOnly.AsInteger("Antal"), 0) << "the demo shop has a day and group with returns only";

    ui::RecordingUi ui;
    {
        TF_Vandrel window(ui, false);
        ExportSalesPerDay(window, dir.file("host"), "DAGSFORSALJNING", dir.file("days.txt"), "2024-01-01", "2024-12-31");
    }
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text;

    // Datum;Varugrupp;Moms %;Netto;Moms;Brutto;Företag; after the header line.
    std::map<std::string, double> written;
    std::map<std::string, int> linesOfDay;
    std::istringstream text(test::ReadFile(dir.file("days.txt")));
    std::string line;
    std::getline(text, line);
    for (; std::getline(text, line);) {
        std::vector<std::string> fields;
        for (std::size_t start = 0, end; (end = line.find(';', start)) != std::string::npos; start = end + 1)
            fields.push_back(line.substr(start, end - start));
        ASSERT_EQ(fields.size(), 7u) << line;
        double net = 0;
        ASSERT_TRUE(TryParseNumber(fields[3], net)) << line;
        written[fields[0]] += net;
        ++linesOfDay[fields[0]];
    }
    ASSERT_EQ(written.size(), expected.size());
    double yearWritten = 0, yearExpected = 0;
    for (const auto& [day, net] : expected) {
        ASSERT_TRUE(written.count(day)) << day;
        // Each line is rounded to the cent by itself.
        EXPECT_NEAR(written[day], net, 0.005 * linesOfDay[day] + 1e-9) << day;
        yearWritten += written[day];
        yearExpected += net;
    }
    EXPECT_NEAR(yearWritten, yearExpected, 0.005 * 1100);
    db::SetCurrentSession(nullptr);
}

}  // namespace
}  // namespace vandrel::flatfile
