// The finished exports (items, sales, sales per day, Purply, SAF-T) with regional settings
// other than the Swedish defaults (dates as dd.mm.yyyy, a decimal point, a comma between
// thousands, a full stop between hours and minutes), set through the C interface as a host
// sets them and through the host program's options, compared with the files a user of those
// settings expects (tests/data/regional): the flat files' amounts, dates and times follow the
// settings; the period is typed in them and finds March only; Purply's JSON keeps its own
// number and time forms; the SAF-T file keeps its amounts, writes the dates as the settings
// show them and the period as typed, and a schema-strict file stays valid. Every export added
// later belongs in this test as well. VANDREL_UPDATE_GOLDEN=1 rewrites the expected sales,
// sales-per-day and Purply files (look at the difference before committing it).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/regional.h"
#include "db/demo/demo_shop.h"
#include "db/session.h"
#include "saft_fixture.h"
#include "support/saft_schema.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"
#include "ui/ui.h"
#include "vandrel/vandrel.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;

// An article dear enough for a thousands separator, changed at a moment with a time of day;
// its sales and a return in March, and a sale in April outside the period.
const std::initializer_list<const char*> kFlatFileShop = {
    "insert into Foretag (OrgNr, Namn) values ('556000-1234', 'Cykel AB')",
    "insert into Vargrupp (GruppID, Text, Moms, Forsaljning) values (1, 'Cyklar', 25, 0)",
    "insert into Levreg (LopNr, Nr, Namn) values (7, 'L7', 'Cykelgrossen')",
    "insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp, LevID, InPris, Pris, momskod) values "
    "(1, 'C1', 'A-1', 'Racer', 1, 7, 9876.5, 12345.5, 1), (2, 'C2', 'A-2', 'Ringklocka', 1, 7, 0.25, 49, 1)",
    "insert into Konfektyr_Andrad (Varukod, datum, datum_andrad) values "
    "('C1', '2024-03-01', '2024-05-06 14:30:00'), ('C2', '2023-12-24', '2024-01-02 08:05:00')",
    "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, SaldDatum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, "
    "MomsBelopp, Sign) values (1, 501, 1, '2024-03-05', '2024-03-05', '14:35', 'C1', 1, 1, 9876.4, 2469.1, 'AB'), "
    "(2, 502, 1, '2024-03-06', '2024-03-06', '09:10', 'C2', 1, 2, 39.2, 9.8, 'AB'), "
    "(3, 504, 1, '2024-04-02', '2024-04-02', '10:00', 'C2', 1, 1, 39.2, 9.8, 'AB')",
    "insert into Varuaterkop (LopNr, ForsNr, TerminalID, Datum, SaldDatum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, "
    "MomsBelopp, Sign) values (1, 503, 1, '2024-03-06', '2024-03-06', '16:05', 'C2', 1, 1, 39.2, 9.8, 'AB')",
};

// Amounts grouped in thousands; the dates in the settings' short date form; the export's
// own date and time last.
const char* const kItemDefinition =
    "[GENERAL]\r\nSEPARATOR=;\r\nDECIMALFORMAT=#,##0.00\r\nDATEFORMAT=dd/mm/yyyy\r\nDATESEPARATOR=.\r\nTIMEFORMAT=hh:mm\r\n"
    "[ITEM]\r\nITEMNO=1\r\nSALESPRICE=2\r\nPURCHASEPRICE=3\r\nLASTCHANGED=4\r\nCREATED=5\r\n"
    "[CASHREGISTER]\r\nEXPORTDATE=6\r\nEXPORTTIME=7\r\n";

// Every sold and returned line; the net, VAT and gross of each day.
const char* const kSalesDefinition =
    "[GENERAL]\r\nSEPARATOR=;\r\nDECIMALFORMAT=#,##0.00\r\nDATEFORMAT=dd/mm/yyyy\r\nDATESEPARATOR=.\r\nTIMEFORMAT=hh:mm\r\n"
    "[SALESREFUND]\r\nRECEIPTNO=1\r\nSALESDATE=2\r\nSALESTIME=3\r\nQTY=4\r\nSALESPRICE=5\r\nSALESPRICEVAT=6\r\nVAT=7\r\n"
    "[ITEM]\r\nITEMNO=8\r\n";
const char* const kSalesPerDayDefinition =
    "[GENERAL]\r\nSEPARATOR=;\r\nDECIMALFORMAT=#,##0.00\r\nDATEFORMAT=dd/mm/yyyy\r\nDATESEPARATOR=.\r\n"
    "[SALESPERDAY]\r\nDATE=1\r\nNETTO=2\r\nMOMS=3\r\nBRUTTO=4\r\n[ITEMGROUP]\r\nTEXT=5\r\n";

// The regional settings of the test, as the host program's options.
const char* const kOptions =
    "--decimal-separator . --thousand-separator , --date-format dd/mm/yyyy --date-separator . --time-separator .";

VandrelRegionalSettings NonSwedish() {
    VandrelRegionalSettings s{};
    s.decimalSeparator = '.';
    s.thousandSeparator = ',';
    s.dateSeparator = '.';
    s.timeSeparator = '.';
    std::snprintf(s.shortDateFormat, sizeof s.shortDateFormat, "dd/mm/yyyy");
    return s;
}

// The export's date and time of the item file, checked for their form and blanked.
std::string ItemsWithoutTheMoment(std::string items) {
    const std::regex moment(";\\d\\d\\.\\d\\d\\.\\d{4};\\d\\d\\.\\d\\d;\r\n");
    EXPECT_EQ(std::distance(std::sregex_iterator(items.begin(), items.end(), moment), std::sregex_iterator()), 2) << items;
    return std::regex_replace(items, moment, ";<date>;<time>;\r\n");
}

// The SAF-T file with its creation date and time blanked, after checking their forms: the
// date as the schema has it, the time with the settings' separator.
std::string SaftWithoutTheMoment(std::string saft) {
    EXPECT_TRUE(std::regex_search(saft, std::regex("\r\n<dateCreated>\\d{4}-\\d\\d-\\d\\d</dateCreated>\r\n")));
    EXPECT_TRUE(std::regex_search(saft, std::regex("\r\n<timeCreated>\\d\\d\\.\\d\\d\\.\\d\\d</timeCreated>\r\n")));
    saft = std::regex_replace(saft, std::regex("<dateCreated>[^<]*</dateCreated>"), "<dateCreated></dateCreated>");
    return std::regex_replace(saft, std::regex("<timeCreated>[^<]*</timeCreated>"), "<timeCreated></timeCreated>");
}

// Empty when the texts are equal; otherwise the first line where they part.
std::string FirstDifference(const std::string& written, const std::string& expected) {
    std::size_t line = 1, start = 0;
    while (true) {
        const std::size_t a = written.find('\n', start), b = expected.find('\n', start);
        const std::string x = written.substr(start, a == std::string::npos ? std::string::npos : a - start);
        const std::string y = expected.substr(start, b == std::string::npos ? std::string::npos : b - start);
        if (x != y) return "line " + std::to_string(line) + ": \"" + x + "\", expected \"" + y + "\"";
        if (a == std::string::npos || b == std::string::npos) return a == b ? "" : "lengths differ";
        start = a + 1;
        ++line;
    }
}

class RegionalSettingsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRegionalSettings();
        ui::SetCurrentUi(recording);
        auto items = db::Session::Open("sqlite:" + dir.file("items.db"));
        demo::ApplyHostSchema(*items);
        for (const char* statement : kFlatFileShop) items->connection().Run(statement, false);
        saft::test::MakeFixtureShop(dir.file("saft.db"));
        fs::create_directories(dir.path() / "host");
        test::WriteFile(dir.file("host/tembra.ini"), "[NATVERK]\r\nKlient_ID=1\r\n");
        for (const auto& [name, definition] : {std::pair{"REGIONAL", kItemDefinition}, std::pair{"SALES", kSalesDefinition},
                                               std::pair{"PERDAY", kSalesPerDayDefinition}}) {
            fs::create_directories(dir.path() / "host" / "EXPORT" / name);
            test::WriteFile(dir.file(std::string("host/EXPORT/") + name + "/utdata.txt"), definition);
        }
    }
    void TearDown() override {
        ResetRegionalSettings();
        ui::SetCurrentUi(nullptr);
    }

    test::TempDir dir;
    std::shared_ptr<ui::RecordingUi> recording = std::make_shared<ui::RecordingUi>();
    const std::string expectedItems = test::ReadFile(test::SourceDir() + "/tests/data/regional/items.txt");
    const std::string expectedSaftPath = test::SourceDir() + "/tests/data/regional/fixture_saft.xml";

    // The sales, sales-per-day and Purply files of March, against their expected files.
    void ExpectTheSalesFiles() {
        for (const char* file : {"sales.txt", "sales-per-day.txt", "purply.json"}) {
            const std::string expected = test::SourceDir() + "/tests/data/regional/" + file;
            if (std::getenv("VANDREL_UPDATE_GOLDEN")) test::WriteFile(expected, test::ReadFile(dir.file(file)));
            EXPECT_EQ(FirstDifference(test::ReadFile(dir.file(file)), test::ReadFile(expected)), "") << file;
        }
    }

    void ExpectTheSaftFile(const std::string& written) {
        EXPECT_EQ(FirstDifference(SaftWithoutTheMoment(written), test::ReadFile(expectedSaftPath)), "");
    }
};

// The flat-file exports leave the process's date separator at their definition's, and the
// sales exports at "-" (as they always have), so the host sets its settings before each call.
TEST_F(RegionalSettingsEndToEnd, ThroughTheCInterface) {
    const VandrelRegionalSettings settings = NonSwedish();
    auto setSettings = [&] {
        VandrelSetRegionalSettings(&settings);
        ASSERT_EQ(VandrelLastErrorKind(), VANDREL_ERROR_NONE) << VandrelLastErrorMessage();
    };
    setSettings();

    VandrelSession* items = VandrelOpenSession(("sqlite:" + dir.file("items.db")).c_str());
    ASSERT_NE(items, nullptr) << VandrelLastErrorMessage();
    ExportItems(0, items, dir.file("host").c_str(), "REGIONAL", dir.file("items.txt").c_str());
    EXPECT_EQ(VandrelLastErrorKind(), VANDREL_ERROR_NONE) << VandrelLastErrorMessage();
    EXPECT_EQ(ItemsWithoutTheMoment(test::ReadFile(dir.file("items.txt"))), expectedItems);
    setSettings();
    ExportSales(0, items, dir.file("host").c_str(), "SALES", dir.file("sales.txt").c_str(), "01.03.2024", "31.03.2024");
    EXPECT_EQ(VandrelLastErrorKind(), VANDREL_ERROR_NONE) << VandrelLastErrorMessage();
    setSettings();
    ExportSalesPerDay(0, items, dir.file("host").c_str(), "PERDAY", dir.file("sales-per-day.txt").c_str(), "01.03.2024",
                      "31.03.2024");
    EXPECT_EQ(VandrelLastErrorKind(), VANDREL_ERROR_NONE) << VandrelLastErrorMessage();
    setSettings();
    VandrelSetPurplyOutputPath(dir.file("purply.json").c_str());
    PurplyExportTransactions(0, items, "01.03.2024", "31.03.2024", nullptr, "7", "9");
    VandrelSetPurplyOutputPath(nullptr);
    EXPECT_EQ(VandrelLastErrorKind(), VANDREL_ERROR_NONE) << VandrelLastErrorMessage();
    VandrelCloseSession(items);
    EXPECT_TRUE(recording->messages.empty()) << recording->messages.front().text;
    ExpectTheSalesFiles();

    VandrelSession* saft = VandrelOpenSession(("sqlite:" + dir.file("saft.db")).c_str());
    ASSERT_NE(saft, nullptr) << VandrelLastErrorMessage();
    setSettings();
    ExportSAFT(0, saft, nullptr, "01.03.2024", "31.03.2024", dir.file("saft.xml").c_str());
    EXPECT_EQ(VandrelLastErrorKind(), VANDREL_ERROR_NONE) << VandrelLastErrorMessage();
    ExpectTheSaftFile(test::ReadFile(dir.file("saft.xml")));

    // Strict, the dates are the schema's whatever the settings.
    VandrelSetSaftSchemaStrict(1);
    ExportSAFT(0, saft, nullptr, "01.03.2024", "31.03.2024", dir.file("strict.xml").c_str());
    VandrelSetSaftSchemaStrict(0);
    EXPECT_EQ(VandrelLastErrorKind(), VANDREL_ERROR_NONE) << VandrelLastErrorMessage();
    EXPECT_EQ(test::SaftSchemaErrors(test::ReadFile(dir.file("strict.xml"))), "");
    VandrelCloseSession(saft);
}

// Runs the built host program in the test's folder; its exit code.
int HostProgram(const std::string& folder, const std::string& arguments, std::string& output) {
    const std::string command =
        "cd '" + folder + "' && '" VANDREL_BINARY_DIR "/bin/vandrel' " + arguments + " </dev/null 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RegionalSettingsEndToEnd, ThroughTheHostProgram) {
    const std::string folder = dir.path().string();
    std::string output;
    ASSERT_EQ(HostProgram(folder, std::string("items --db sqlite:items.db --host-dir host --definition REGIONAL --out items.txt ") +
                                      kOptions, output), 0) << output;
    EXPECT_EQ(ItemsWithoutTheMoment(test::ReadFile(dir.file("items.txt"))), expectedItems);
    for (const std::string command :
         {"sales --db sqlite:items.db --host-dir host --definition SALES --out sales.txt --from 01.03.2024 --to 31.03.2024 ",
          "sales-per-day --db sqlite:items.db --host-dir host --definition PERDAY --out sales-per-day.txt --from 01.03.2024 "
          "--to 31.03.2024 ",
          "purply --db sqlite:items.db --from 01.03.2024 --to 31.03.2024 --location 7 --system 9 --out purply.json "})
        EXPECT_EQ(HostProgram(folder, command + kOptions, output), 0) << output;
    ExpectTheSalesFiles();
    ASSERT_EQ(HostProgram(folder, std::string("saft --db sqlite:saft.db --from 01.03.2024 --to 31.03.2024 --out saft.xml ") +
                                      kOptions, output), 0) << output;
    ExpectTheSaftFile(test::ReadFile(dir.file("saft.xml")));
}

}  // namespace
}  // namespace vandrel
