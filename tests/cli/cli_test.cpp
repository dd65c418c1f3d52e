// The host program as a user meets it: help for a newcomer, and one clear line with a
// non-zero exit for each mistake on the command line.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>
#include <regex>
#include <string>

#include "db/demo/demo_shop.h"
#include "db/session.h"
#include "support/saft_schema.h"
#include "support/test_support.h"

namespace vandrel {
namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
    int Lines() const {
        int n = 0;
        for (char c : output) n += c == '\n';
        return n;
    }
};

// Runs the built program with the arguments (a shell command line) in a folder, with the
// environment changed by `env` arguments.
Outcome Vandrel(const std::string& arguments, const std::string& folder = ".", const std::string& env = "") {
    const std::string command = "cd '" + folder + "' && env " + env + " '" VANDREL_BINARY_DIR "/bin/vandrel' " +
                                arguments + " </dev/null 2>&1";
    Outcome o;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return o;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) o.output.append(buffer, n);
    const int status = ::pclose(pipe);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        db::Session::Open("sqlite:" + shop);  // an empty shop database
    }
    test::TempDir dir;
    std::string shop = dir.file("shop.db");
};

TEST_F(CliTest, ProgramHelpListsEveryCommandAndTheCommonOptions) {
    const Outcome o = Vandrel("--help");
    EXPECT_EQ(o.exitCode, 0);
    for (const char* part : {"Usage: vandrel COMMAND", "items", "ExportItems", "sales-per-day", "invoice-visma",
                             "invoices-extenda", "saft", "ExportSAFT", "journal", "purply", "service-book",
                             "register-schema", "digital-receipt", "people-counter", "demo-db", "--db",
                             "sqlite:demo/shop.db", "--host-dir", "--decimal-separator", "--gui", "Examples:"})
        EXPECT_TRUE(Has(o.output, part)) << part << " missing in:\n" << o.output;

    EXPECT_EQ(Vandrel("--version").output.rfind("vandrel 0.", 0), 0u);
    EXPECT_NE(Vandrel("").exitCode, 0);  // no command: the help, on stderr
}

TEST_F(CliTest, CommandHelpGivesTheEntryPointsArgumentsInOrder) {
    for (const char* name : {"saft", "ExportSAFT"}) {
        const Outcome o = Vandrel(std::string(name) + " --help");
        EXPECT_EQ(o.exitCode, 0);
        const auto from = o.output.find("--from DATE"), to = o.output.find("--to DATE"), out = o.output.find("--out PATH");
        ASSERT_NE(from, std::string::npos) << o.output;
        EXPECT_LT(from, to);
        EXPECT_LT(to, out);
        EXPECT_TRUE(Has(o.output, "--schema-strict"));
        EXPECT_TRUE(Has(o.output, "Entry point: ExportSAFT"));
    }
    for (const char* pair : {"items ExportItems", "sales ExportSales", "sales-per-day ExportSalesPerDay",
                             "invoice-visma ExportInvoiceVismaCollector", "invoices-extenda ExportInvoices_XML_Extenda",
                             "register-schema RegistreraSchema", "register-schema-xy RegistreraSchemaXY",
                             "service-book ServiceBook", "service-book-xy ServiceBookXY",
                             "digital-receipt ExportDigitalReceipt", "people-counter ShowPeopleCounter",
                             "journal ExportXMLJournal", "purply PurplyExportTransactions"}) {
        const std::string names(pair);
        const std::string command = names.substr(0, names.find(' ')), entryPoint = names.substr(names.find(' ') + 1);
        const Outcome o = Vandrel(command + " --help");
        EXPECT_EQ(o.exitCode, 0) << command;
        EXPECT_TRUE(Has(o.output, "Usage: vandrel " + command)) << o.output;
        EXPECT_TRUE(Has(o.output, "Entry point: " + entryPoint)) << o.output;
        EXPECT_TRUE(Has(o.output, "--db CONNECTION")) << o.output;
        const Outcome byEntryPoint = Vandrel(entryPoint + " --help");  // the entry point's own name works too
        EXPECT_EQ(byEntryPoint.exitCode, 0) << entryPoint;
        EXPECT_EQ(byEntryPoint.output, o.output) << entryPoint;
    }

    const Outcome items = Vandrel("items --help");
    const auto arguments = items.output.find("Arguments");
    ASSERT_NE(arguments, std::string::npos) << items.output;
    EXPECT_LT(items.output.find("--host-dir DIR", arguments), items.output.find("--definition NAME", arguments));
    EXPECT_LT(items.output.find("--definition NAME", arguments), items.output.find("--out PATH", arguments));
}

TEST_F(CliTest, EachMistakeGivesOneClearLineAndANonZeroExit) {
    const struct {
        std::string arguments;
        std::string says;
    } cases[] = {
        {"saft --db nonsense --from 2024-01-01 --to 2024-12-31 --out x.xml", "not a connection string"},
        {"saft --db sqlite:" + dir.file("none.db") + " --from 2024-01-01 --to 2024-12-31 --out x.xml",
         "does not exist"},
        {"saft --db sqlite:" + shop + " --from 2024-01-01 --to 2024-12-31", "missing argument --out"},
        {"journal --db sqlite:" + shop + " --from 2024-01-01 --to 2024-12-31 --out j.xml --terminal x",
         "--terminal takes a whole number"},
        {"saft --db sqlite:" + shop + " --from 2024-01-01 --to 2024-12-31 --out x.xml --colour red",
         "unknown option --colour"},
        {"export-everything", "unknown command"},
        {"saft --decimal-separator ab --db sqlite:" + shop + " --from a --to b --out x.xml",
         "--decimal-separator takes one character"},
        {"register-schema --db sqlite:" + shop + " --object 1 --left 5", "--left and --top go together"},
        // The library's texts are Windows-1252: a name it cannot hold would become another file.
        {"items --db sqlite:" + shop + " --definition ITEMS --out \xC5\x82\xC3\xB3" "d\xC5\xBA.txt",
         "--out \"\xC5\x82\xC3\xB3" "d\xC5\xBA.txt\" holds characters outside Windows-1252"},
        {"items --db sqlite:" + shop + " --definition ITEMS --out items.txt --host-dir \"$(printf '\\366')\"",  // not UTF-8
         "--host-dir"},
        {"items --db sqlite:" + shop + " --definition ITEMS --out ''", "--out needs the path"},
        {"items --db sqlite:" + shop + " --definition ITEMS --out items.txt --date-format ISO",
         "--date-format takes a pattern"},
        {"sales --db sqlite:" + shop + " --definition FORSALJNING --from 2024-01-01 --to 2024-01-31 --out ./shop.db",
         "--out ./shop.db is the shop database; give another output file"},
    };
    for (const auto& c : cases) {
        const Outcome o = Vandrel(c.arguments, dir.path().string());
        EXPECT_NE(o.exitCode, 0) << c.arguments;
        EXPECT_EQ(o.Lines(), 1) << c.arguments << ":\n" << o.output;
        EXPECT_TRUE(Has(o.output, c.says)) << c.arguments << ":\n" << o.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.db")));  // never created by the attempt
    // Only the shop: no stray file under a name the library made up.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(CliTest, WindowsAskedForWithoutADisplayIsOneLine) {
    const Outcome o = Vandrel("digital-receipt --gui --db sqlite:" + shop, dir.path().string(),
                              "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM");
    EXPECT_NE(o.exitCode, 0);
    EXPECT_EQ(o.Lines(), 1) << o.output;
    EXPECT_TRUE(Has(o.output, "No display")) << o.output;

    // A display that is named but cannot be reached: the same line, not an aborted program.
    const Outcome stale = Vandrel("digital-receipt --gui --db sqlite:" + shop, dir.path().string(),
                                  "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4093");
    EXPECT_EQ(stale.exitCode, 1);
    EXPECT_EQ(stale.Lines(), 1) << stale.output;
    EXPECT_TRUE(Has(stale.output, "No display")) << stale.output;
}

TEST_F(CliTest, ServiceBookWithoutADisplayOrWithABadKeyIsOneLine) {
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";
    for (const std::string& flags : {std::string(), std::string(" --no-gui")}) {
        const Outcome o = Vandrel("register-schema --db sqlite:" + shop + " --object 17 --sign AB" + flags,
                                  dir.path().string(), flags.empty() ? noDisplay : "");
        EXPECT_EQ(o.exitCode, 1) << flags;
        EXPECT_EQ(o.Lines(), 1) << o.output;
        EXPECT_TRUE(Has(o.output, "The service book window needs a display")) << o.output;
    }
    const Outcome key = Vandrel("register-schema --db sqlite:" + shop + " --object 17x --sign AB", dir.path().string(),
                                noDisplay);
    EXPECT_EQ(key.exitCode, 1);
    EXPECT_TRUE(Has(key.output, "input error: The object key must be a whole number")) << key.output;
}

TEST_F(CliTest, CentralServiceBookTellsAMissingComponentAndNeedsADisplayToFetch) {
    const Outcome missing = Vandrel("service-book --db sqlite:" + shop + " --search WZ1 --sign AB", dir.path().string());
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_EQ(missing.output, "information: Missing SorvikRest.dll!\n");
    // Nothing pending, so the fetch is next: without a display it stops before asking the service.
    const Outcome fetch = Vandrel("service-book --db sqlite:" + shop + " --search WZ1 --sign AB --rest-dir " +
                                      VANDREL_BINARY_DIR "/service_component/full",
                                  dir.path().string(), "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                                  "VANDREL_FAKE_CENTRAL=" + dir.file("central"));
    EXPECT_EQ(fetch.exitCode, 1);
    EXPECT_EQ(fetch.Lines(), 1) << fetch.output;
    EXPECT_TRUE(Has(fetch.output, "The service book window needs a display")) << fetch.output;
    EXPECT_FALSE(std::filesystem::exists(dir.file("central") + "/calls.log"));
}

TEST_F(CliTest, DefaultDatabaseIsTheDemoShopAndItsAbsenceIsExplained) {
    const Outcome o = Vandrel("saft --from 2024-01-01 --to 2024-12-31 --out x.xml", dir.path().string());
    EXPECT_NE(o.exitCode, 0);
    EXPECT_EQ(o.Lines(), 1) << o.output;
    EXPECT_TRUE(Has(o.output, "demo/shop.db")) << o.output;
    EXPECT_TRUE(Has(o.output, "vandrel demo-db")) << o.output;
}

TEST_F(CliTest, AnOdbcConnectionThatFailsIsOneLine) {
    const Outcome o = Vandrel("digital-receipt --db 'odbc:DSN=NoSuchDataSource'", dir.path().string());
    EXPECT_NE(o.exitCode, 0);
    EXPECT_EQ(o.Lines(), 1) << o.output;
    EXPECT_TRUE(Has(o.output, "cannot open the database")) << o.output;
}

TEST_F(CliTest, DigitalReceiptRunsAndWritesNothing) {
    const Outcome o = Vandrel("digital-receipt --db sqlite:" + shop, dir.path().string());
    EXPECT_EQ(o.exitCode, 0) << o.output;
    EXPECT_EQ(o.output, "Exporting data\n");  // the export window, shown and closed
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // shop.db only

    // With windows (offscreen here) the progress is in the window, not on stderr.
    const Outcome windows = Vandrel("digital-receipt --gui --db sqlite:" + shop, dir.path().string(),
                                    "QT_QPA_PLATFORM=offscreen");
    EXPECT_EQ(windows.exitCode, 0) << windows.output;
    EXPECT_FALSE(Has(windows.output, "Exporting data")) << windows.output;
}

TEST_F(CliTest, AnExportThatWritesNothingSaysSoAndFails) {
    // No export definition in an empty host directory: the routine warns and writes nothing.
    const Outcome o = Vandrel("items --db sqlite:" + shop + " --host-dir . --definition NONE --out items.txt",
                              dir.path().string());
    EXPECT_NE(o.exitCode, 0) << o.output;
    EXPECT_TRUE(Has(o.output, "nothing was written to items.txt")) << o.output;
    EXPECT_FALSE(std::filesystem::exists(dir.file("items.txt")));
}

TEST_F(CliTest, AnExportSaysWhatItWrote) {
    {
        auto session = db::Session::Open("sqlite:" + shop);
        demo::ApplyHostSchema(*session);
        for (const char* statement :
             {"insert into Vargrupp (GruppID, Text, Moms) values (1, 'Kl\xE4" "der', 25)",
              "insert into Levreg (LopNr, Nr, Namn) values (8, 'L8', 'Textil AB')",
              "insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp, LevID, Pris, momskod)"
              " values (1, '100', 'A-100', 'Tr\xF6ja', 1, 8, 199, 1)"})
            session->connection().Run(statement, false);
    }
    std::filesystem::create_directories(dir.path() / "host" / "EXPORT" / "ITEMS");
    test::WriteFile(dir.file("host/EXPORT/ITEMS/utdata.txt"),
                    "[GENERAL]\nSEPARATOR=;\nDECIMALFORMAT=0.00\n[ITEM]\nITEMNO=1\nDESCRIPTION=2\nSALESPRICE=3\n");

    const Outcome o = Vandrel("items --db sqlite:shop.db --host-dir host --definition ITEMS --out items.txt",
                              dir.path().string());
    EXPECT_EQ(o.exitCode, 0) << o.output;
    const std::string written = test::ReadFile(dir.file("items.txt"));
    EXPECT_NE(written.find("A-100;Tr\xF6ja;199,00"), std::string::npos) << written;
    EXPECT_TRUE(Has(o.output, "wrote items.txt (" + std::to_string(written.size()) + " bytes)\n")) << o.output;

    // The regional settings of the command line reach the export.
    const Outcome stops = Vandrel("items --decimal-separator . --db sqlite:shop.db --host-dir host --definition ITEMS"
                                  " --out items.txt", dir.path().string());
    EXPECT_EQ(stops.exitCode, 0) << stops.output;
    EXPECT_NE(test::ReadFile(dir.file("items.txt")).find("A-100;Tr\xF6ja;199.00"), std::string::npos);

    // Swedish letters in the paths of the command line (UTF-8) name the same files.
    std::filesystem::rename(dir.path() / "host", dir.path() / "v\xC3\xA4rd");
    const Outcome nordic = Vandrel("items --db sqlite:shop.db --host-dir v\xC3\xA4rd --definition ITEMS"
                                   " --out f\xC3\xB6rs\xC3\xA4ljning.txt", dir.path().string());
    EXPECT_EQ(nordic.exitCode, 0) << nordic.output;
    EXPECT_TRUE(Has(nordic.output, "wrote f\xC3\xB6rs\xC3\xA4ljning.txt (")) << nordic.output;
    EXPECT_EQ(test::ReadFile(dir.file("f\xC3\xB6rs\xC3\xA4ljning.txt")), written);
}

// A small demo shop with its host directory, made by the program itself.
class CliDemoShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Outcome made = Vandrel("demo-db shop.db --receipts 60 --host-dir host", folder());
        ASSERT_EQ(made.exitCode, 0) << made.output;
        shopBytes = test::ReadFile(dir.file("shop.db"));
    }
    std::string folder() const { return dir.path().string(); }
    Outcome Run(const std::string& arguments) { return Vandrel(arguments + " --db sqlite:shop.db --host-dir host", folder()); }
    void Exec(const std::string& statement) {
        auto session = db::Session::Open("sqlite:" + dir.file("shop.db"));
        session->connection().Run(statement, false);
    }

    test::TempDir dir;
    std::string shopBytes;
};

// An output path that reaches the open database, under any spelling, is refused: the shop
// survives and the exit code says so.
TEST_F(CliDemoShopTest, TheDatabaseIsNeverAnOutputFile) {
    std::filesystem::create_directory(dir.path() / "sub");
    for (const std::string& out :
         std::vector<std::string>{"shop.db", "./shop.db", "sub/../shop.db", dir.file("shop.db"), "shop.db-journal"}) {
        for (const std::string command : {"items --definition ARTIKLAR", "saft --from 2024-01-01 --to 2024-01-31"}) {
            const Outcome o = Run(command + " --out " + out);
            // The command line refuses the database file it names (2); the library any way to it (1).
            EXPECT_NE(o.exitCode, 0) << command << " --out " << out << ":\n" << o.output;
            EXPECT_TRUE(Has(o.output, "is the shop database") || Has(o.output, "it is the open database")) << o.output;
            EXPECT_FALSE(Has(o.output, "wrote")) << o.output;
        }
    }
    EXPECT_EQ(test::ReadFile(dir.file("shop.db")), shopBytes);
    EXPECT_FALSE(std::filesystem::exists(dir.file("shop.db-journal")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("shop.db.incomplete")));
}

// A failed SAF-T run leaves yesterday's file as it was, keeps what it gathered beside it, and
// says where; a later good run replaces the file.
TEST_F(CliDemoShopTest, AFailedRunKeepsThePreviousFileAndSavesTheGatheredPartBesideIt) {
    test::WriteFile(dir.file("saft.xml"), "yesterday's good file");
    Exec("drop table ForsKopiaUt");
    const Outcome o = Run("saft --from 2024-01-01 --to 2024-01-31 --out saft.xml");
    EXPECT_EQ(o.exitCode, 1) << o.output;
    EXPECT_TRUE(Has(o.output, "database error: ")) << o.output;
    EXPECT_TRUE(Has(o.output, "What was gathered before the error is saved as saft.xml.incomplete; saft.xml was left as it was."))
        << o.output;
    EXPECT_FALSE(Has(o.output, "wrote")) << o.output;
    EXPECT_EQ(test::ReadFile(dir.file("saft.xml")), "yesterday's good file");
    const std::string gathered = test::ReadFile(dir.file("saft.xml.incomplete"));
    EXPECT_EQ(gathered.rfind("<?xml", 0), 0u);
    EXPECT_TRUE(Has(gathered, "<cashtransaction>"));
    EXPECT_FALSE(Has(gathered, "</auditfile>"));

    Exec("create table ForsKopiaUt (LopNr INT, ForsNr INT, Datum DATETIME, Klockslag VARCHAR(5))");
    const Outcome good = Run("saft --from 2024-01-01 --to 2024-01-31 --out saft.xml");
    EXPECT_EQ(good.exitCode, 0) << good.output;
    EXPECT_TRUE(Has(test::ReadFile(dir.file("saft.xml")), "</auditfile>"));
}

// Success is the routine's to say: an export that showed an error exits 1 and never claims
// to have written, whatever happened to the file system meanwhile.
TEST_F(CliDemoShopTest, TheExitCodeComesFromTheExportNotTheFileSystem) {
    const Outcome directory = Run("items --definition ARTIKLAR --out .");
    EXPECT_EQ(directory.exitCode, 1) << directory.output;
    EXPECT_TRUE(Has(directory.output, "is a directory")) << directory.output;
    EXPECT_FALSE(Has(directory.output, "wrote")) << directory.output;

    test::WriteFile(dir.file("items.txt"), "old items");
    Exec("drop table Levreg");
    const Outcome failed = Run("items --definition ARTIKLAR --out items.txt");
    EXPECT_EQ(failed.exitCode, 1) << failed.output;
    EXPECT_TRUE(Has(failed.output, "Error occurred while exporting")) << failed.output;
    EXPECT_FALSE(Has(failed.output, "wrote")) << failed.output;
    EXPECT_EQ(test::ReadFile(dir.file("items.txt")), "old items");

    // A definition name is a folder in EXPORT, never a path out of it.
    test::WriteFile(dir.file("utdata.txt"), "[GENERAL]\nSEPARATOR=;\n[ITEM]\nITEMNO=1\n");
    const Outcome outside = Run("items --definition ../.. --out x.txt");
    EXPECT_EQ(outside.exitCode, 1) << outside.output;
    EXPECT_TRUE(Has(outside.output, "is not the name of a definition folder")) << outside.output;
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.txt")));
}

// The period bounds: checked like every option (exit 2), read with the regional settings.
TEST_F(CliDemoShopTest, PeriodBoundsAreCheckedAndReadWithTheRegionalSettings) {
    for (const std::string bounds : {"--from 2024-01-01 --to garbage", "--from 2024-13-01 --to 2024-12-31",
                                      "--from 2024-01-01 --to 2024-02-30"}) {
        const Outcome o = Run("saft " + bounds + " --out saft.xml");
        EXPECT_EQ(o.exitCode, 2) << bounds << ":\n" << o.output;
        EXPECT_EQ(o.Lines(), 1) << o.output;
        EXPECT_TRUE(Has(o.output, "is not a date")) << o.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("saft.xml")));

    const Outcome iso = Run("saft --from 2024-03-01 --to 2024-03-31 --out iso.xml");
    ASSERT_EQ(iso.exitCode, 0) << iso.output;
    const Outcome dayFirst =
        Run("saft --date-format dd/mm/yyyy --from 01-03-2024 --to 31-03-2024 --out dayfirst.xml");
    ASSERT_EQ(dayFirst.exitCode, 0) << dayFirst.output;
    const Outcome dots = Run("saft --date-separator . --from 2024.03.01 --to 2024.03.31 --out dots.xml");
    ASSERT_EQ(dots.exitCode, 0) << dots.output;
    auto transactions = [&](const char* file) {
        const std::string xml = test::ReadFile(dir.file(file));
        std::size_t n = 0;
        for (auto at = xml.find("<cashtransaction>"); at != std::string::npos; at = xml.find("<cashtransaction>", at + 1)) ++n;
        return n;
    };
    EXPECT_GT(transactions("iso.xml"), 0u);
    EXPECT_EQ(transactions("dayfirst.xml"), transactions("iso.xml"));
    EXPECT_EQ(transactions("dots.xml"), transactions("iso.xml"));
}

// The database path is the file it names, Nordic letters and all, and a missing database is
// an error: no export makes an empty one.
TEST_F(CliDemoShopTest, TheDatabasePathNamesOneExistingFile) {
    std::filesystem::rename(dir.path() / "shop.db", dir.path() / "sh\xC3\xB6p.db");
    const Outcome o = Vandrel("items --db sqlite:sh\xC3\xB6p.db --host-dir host --definition ARTIKLAR --out items.txt",
                              folder());
    EXPECT_EQ(o.exitCode, 0) << o.output;
    EXPECT_GT(test::ReadFile(dir.file("items.txt")).size(), 100u);
    const Outcome missing = Vandrel("items --db sqlite:sh\xC3\xA4p.db --host-dir host --definition ARTIKLAR --out items.txt",
                                    folder());
    EXPECT_EQ(missing.exitCode, 1) << missing.output;
    EXPECT_TRUE(Has(missing.output, "does not exist")) << missing.output;
    // Only what was there and what was asked for.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"host", "items.txt", "sh\xC3\xB6p.db"}));
}

// check-db lists the rows the exports cannot see and --fix-dates rewrites the dates with one
// reading; the exit code says whether any row is still unseen.
TEST_F(CliDemoShopTest, CheckDbFindsAndFixesTheRowsTheExportsCannotSee) {
    const Outcome clean = Vandrel("check-db --db sqlite:shop.db", folder());
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
    EXPECT_TRUE(Has(clean.output, "every row can be seen by the exports")) << clean.output;

    {  // written past the library, as another program would
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dir.file("shop.db").c_str(), &raw), SQLITE_OK);
        for (const char* statement :
             {"update Varuforsalj set Datum = Datum || 'T00:00:00' where rowid in (select rowid from Varuforsalj limit 3)",
              "update Varuaterkop set Datum = julianday(Datum) where rowid in (select rowid from Varuaterkop limit 1)",
              "update KassaBilj set Datum = '03/02/2024' where rowid in (select rowid from KassaBilj limit 1)",
              "update Varuforsalj set ForsNr = NULL where rowid in (select rowid from Varuforsalj limit 1 offset 10)"})
            ASSERT_EQ(sqlite3_exec(raw, statement, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    const Outcome found = Vandrel("check-db --db sqlite:shop.db", folder());
    EXPECT_EQ(found.exitCode, 1) << found.output;
    for (const char* line : {"Varuforsalj.Datum: 3 rows with a date-time not in the stored form", "(3 with one reading",
                             "Varuaterkop.Datum: 1 row with a date-time not in the stored form",
                             "KassaBilj.Datum: 1 row with a date-time not in the stored form, e.g. '03/02/2024'\n",
                             "Varuforsalj.ForsNr: 1 row where it is NULL"})
        EXPECT_TRUE(Has(found.output, line)) << line << " in:\n" << found.output;

    // An export of a period warns about what it will miss.
    const Outcome saft = Run("saft --from 2024-01-01 --to 2024-12-31 --out saft.xml");
    EXPECT_EQ(saft.exitCode, 0) << saft.output;
    EXPECT_TRUE(Has(saft.output, "warning: Rows of the period 2024-01-01 to 2024-12-31 are left out")) << saft.output;

    const Outcome fixed = Vandrel("check-db --db sqlite:shop.db --fix-dates", folder());
    EXPECT_EQ(fixed.exitCode, 1) << fixed.output;  // the day-first date and the NULL stay
    EXPECT_TRUE(Has(fixed.output, "rewrote 4 date-times into the stored form")) << fixed.output;
    EXPECT_FALSE(Has(fixed.output, "Varuforsalj.Datum")) << fixed.output;
    EXPECT_TRUE(Has(fixed.output, "KassaBilj.Datum: 1 row")) << fixed.output;

    const Outcome missing = Vandrel("check-db --db sqlite:none.db", folder());
    EXPECT_EQ(missing.exitCode, 1) << missing.output;
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.db")));
    EXPECT_EQ(Vandrel("check-db --db sqlite:shop.db --fix", folder()).exitCode, 2);
}

// The sales exports on the demo shop: both write their files; without --from the period is
// asked for, which without a terminal is a clear error; a bad date writes nothing.
TEST_F(CliTest, DemoShopSalesExportsAndTheirPeriod) {
    const Outcome made = Vandrel("demo-db demo.db --receipts 200 --host-dir demohost", dir.path().string());
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const std::string common = " --db sqlite:demo.db --host-dir demohost --from 2024-01-01 --to 2024-12-31";
    const Outcome sales = Vandrel("sales --definition FORSALJNING --out sales.txt" + common, dir.path().string());
    EXPECT_EQ(sales.exitCode, 0) << sales.output;
    EXPECT_NE(test::ReadFile(dir.file("sales.txt")).find("\t2024-01-"), std::string::npos);
    const Outcome days = Vandrel("sales-per-day --definition DAGSFORSALJNING --out days.txt" + common, dir.path().string());
    EXPECT_EQ(days.exitCode, 0) << days.output;
    EXPECT_EQ(test::ReadFile(dir.file("days.txt")).rfind("Datum;Varugrupp;", 0), 0u);

    const Outcome asked = Vandrel("sales --db sqlite:demo.db --host-dir demohost --definition FORSALJNING --out asked.txt",
                                  dir.path().string());
    EXPECT_NE(asked.exitCode, 0);
    EXPECT_TRUE(Has(asked.output, "Enter date (From date, Until date): no answer can be asked for without a terminal"))
        << asked.output;
    EXPECT_FALSE(std::filesystem::exists(dir.file("asked.txt")));

    // A bad bound is a command-line mistake, found before the export runs (its own check,
    // "Not a valid from date", is for hosts that pass any text).
    const std::string daysBefore = test::ReadFile(dir.file("days.txt"));
    const Outcome bad = Vandrel("sales-per-day --db sqlite:demo.db --host-dir demohost --definition DAGSFORSALJNING"
                                " --from 2024-02-30 --to 2024-03-31 --out days.txt", dir.path().string());
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(Has(bad.output, "--from: '2024-02-30' is not a date")) << bad.output;
    EXPECT_EQ(test::ReadFile(dir.file("days.txt")), daysBefore);
}

// On a terminal the period is asked field by field, by the fields' labels.
TEST_F(CliTest, OnATerminalTheSalesPeriodIsAskedForByItsLabels) {
    const Outcome made = Vandrel("demo-db demo.db --receipts 200 --host-dir demohost", dir.path().string());
    ASSERT_EQ(made.exitCode, 0) << made.output;
    int terminal = -1;
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
        ::execl(VANDREL_BINARY_DIR "/bin/vandrel", "vandrel", "sales", "--db", "sqlite:demo.db", "--host-dir",
                "demohost", "--definition", "FORSALJNING", "--out", "march.txt", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string seen;
    // Reads what the program writes until `text` shows, for at most ten seconds.
    const auto waitFor = [&](const std::string& text) {
        for (int tries = 0; tries < 100 && seen.find(text) == std::string::npos; ++tries) {
            pollfd ready{terminal, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) continue;
            char buffer[512];
            const ssize_t n = ::read(terminal, buffer, sizeof buffer);
            if (n <= 0) break;
            seen.append(buffer, static_cast<std::size_t>(n));
        }
        return seen.find(text) != std::string::npos;
    };
    EXPECT_TRUE(waitFor("From date: ")) << seen;
    ASSERT_EQ(::write(terminal, "2024-03-01\n", 11), 11);
    EXPECT_TRUE(waitFor("Until date: ")) << seen;
    ASSERT_EQ(::write(terminal, "2024-03-31\n", 11), 11);
    EXPECT_TRUE(waitFor("wrote march.txt")) << seen;
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(terminal);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
    const std::string written = test::ReadFile(dir.file("march.txt"));
    EXPECT_NE(written.find("\t2024-03-"), std::string::npos);
    EXPECT_EQ(written.find("\t2024-02-"), std::string::npos);
    EXPECT_EQ(written.find("\t2024-04-"), std::string::npos);
}

// The main job as a user runs it: a demo shop made by the program, then the SAF-T file, which
// libxml2's own checker reads as well-formed UTF-8 XML and, with --schema-strict, finds valid
// against the tax administration's schema.
TEST_F(CliTest, DemoShopSaftFileIsWellFormedAndStrictFileValidates) {
    const Outcome made = Vandrel("demo-db demo.db --receipts 200 --host-dir demohost", dir.path().string());
    ASSERT_EQ(made.exitCode, 0) << made.output;

    const std::string common = "saft --db sqlite:demo.db --from 2024-01-01 --to 2024-12-31";
    const Outcome plain = Vandrel(common + " --out saft.xml", dir.path().string());
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    const Outcome strict = Vandrel(common + " --schema-strict --out strict.xml", dir.path().string());
    ASSERT_EQ(strict.exitCode, 0) << strict.output;

    auto xmllint = [&](const std::string& arguments) {
        const std::string command = "cd '" + dir.path().string() + "' && xmllint --noout --nonet " + arguments + " 2>&1";
        return std::system(command.c_str());
    };
    EXPECT_EQ(xmllint("--encode UTF-8 saft.xml"), 0);
    const std::string schema = test::SaftSchemaPath();
    EXPECT_EQ(xmllint("--schema '" + schema + "' strict.xml"), 0);
}

// The invoice exports as a person tries them on the demo shop: the Extenda file of the year is
// well-formed UTF-8 XML for libxml2, a Visma Collector file has its four kinds of record, and
// the help says where the marker files are looked for.
TEST_F(CliTest, DemoShopInvoiceFiles) {
    const Outcome made = Vandrel("demo-db demo.db --receipts 200 --host-dir demohost", dir.path().string());
    ASSERT_EQ(made.exitCode, 0) << made.output;

    const Outcome extenda = Vandrel("invoices-extenda --db sqlite:demo.db --register 1 --from 2024-01-01 --to 2024-12-31"
                                    " --out invoices.xml", dir.path().string());
    ASSERT_EQ(extenda.exitCode, 0) << extenda.output;
    const std::string command = "cd '" + dir.path().string() + "' && xmllint --noout --nonet --encode UTF-8 invoices.xml 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string xml = test::ReadFile(dir.file("invoices.xml"));
    EXPECT_TRUE(Has(xml, "<InvoiceLine>") || Has(xml, "<VatLine>")) << xml.substr(0, 2000);
    EXPECT_TRUE(Has(xml, "<Account>3540</Account>"));  // an invoice fee

    const Outcome visma = Vandrel("invoice-visma --db sqlite:demo.db --invoice 1 --start-text 4711 --out visma.txt",
                                  dir.path().string());
    ASSERT_EQ(visma.exitCode, 0) << visma.output;
    const std::string records = test::ReadFile(dir.file("visma.txt"));
    EXPECT_EQ(records.rfind("S0;0;4711\r\nH1;0;", 0), 0u) << records;
    EXPECT_TRUE(Has(records, "\r\nL1;0;")) << records;
    EXPECT_TRUE(Has(records, "\r\nE9;0;")) << records;

    // No such invoice: nothing is written, and the program says so.
    const Outcome none = Vandrel("invoice-visma --db sqlite:demo.db --invoice 9999 --out none.txt", dir.path().string());
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(Has(none.output, "nothing was written to none.txt")) << none.output;

    for (const char* name : {"invoices-extenda", "invoice-visma"}) {
        const Outcome help = Vandrel(std::string(name) + " --help");
        EXPECT_TRUE(Has(help.output, "program's directory")) << help.output;
        EXPECT_TRUE(Has(help.output, VANDREL_BINARY_DIR "/bin/")) << help.output;
    }
    EXPECT_TRUE(Has(Vandrel("invoices-extenda --help").output, "XML_INVOICE_DETAIL.TXT"));
}

// The journal-memory file of the demo shop's year through the host program: well-formed
// UTF-8 for libxml2's checker, the register model from the command line, no section failed.
TEST_F(CliTest, DemoShopJournalIsWellFormedWithTheModelGiven) {
    const Outcome made = Vandrel("demo-db demo.db --receipts 200 --host-dir demohost", dir.path().string());
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const Outcome o = Vandrel("journal --db sqlite:demo.db --from 2024-01-01 --to 2024-12-31 --terminal 1"
                              " --model-family 'Sharp XE' --model-code A207 --out journal.xml",
                              dir.path().string());
    ASSERT_EQ(o.exitCode, 0) << o.output;
    EXPECT_TRUE(Has(o.output, "wrote journal.xml (")) << o.output;
    const std::string command = "cd '" + dir.path().string() + "' && xmllint --noout --nonet --encode UTF-8 journal.xml 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string journal = test::ReadFile(dir.file("journal.xml"));
    EXPECT_TRUE(Has(journal, "<ModellEllerProgramForKassaregistret>S A207</ModellEllerProgramForKassaregistret>"));
    EXPECT_FALSE(Has(journal, "Error occured"));

    // The reference reading, each receipt with statements of its own, writes the same file (but
    // for the moment of the export).
    const Outcome reference = Vandrel("journal --db sqlite:demo.db --from 2024-01-01 --to 2024-12-31 --terminal 1"
                                      " --model-family 'Sharp XE' --model-code A207 --per-receipt --out reference.xml",
                                      dir.path().string());
    ASSERT_EQ(reference.exitCode, 0) << reference.output;
    const std::regex exported("<TidpunktForNarExportAvDataFranJournalminnetSker>[^<]*<");
    EXPECT_EQ(std::regex_replace(test::ReadFile(dir.file("reference.xml")), exported, ""),
              std::regex_replace(journal, exported, ""));

    // A bound that is no date: a command-line mistake with the reason, the previous file kept.
    const Outcome bad = Vandrel("journal --db sqlite:demo.db --from 2024-13-01 --to 2024-12-31 --terminal 1"
                                " --out journal.xml", dir.path().string());
    EXPECT_EQ(bad.exitCode, 2) << bad.output;  // a command-line mistake
    EXPECT_TRUE(Has(bad.output, "'2024-13-01' is not a date")) << bad.output;
    EXPECT_EQ(test::ReadFile(dir.file("journal.xml")), journal);
}

}  // namespace
}  // namespace vandrel

namespace vandrel {
namespace {

// vandrel dialog: each touch dialog opened offscreen, a button pressed by name, the result
// printed; the mistakes a person makes trying it.
TEST_F(CliTest, DialogCommandPrintsWhatTheDialogGivesBack) {
    const std::string offscreen = "QT_QPA_PLATFORM=offscreen";
    const struct {
        const char* arguments;
        int exitCode;
        const char* output;
    } cases[] = {
        {"dialog calendar --date 2025-06-21 --click bu_OK", 0, "2025-06-21 week 25\n"},
        {"dialog calendar --date 20210101 --click bu_OK", 0, "2021-01-01 week 53\n"},
        {"dialog calendar --date 2025-06-21 --click bu_DagPlus --screenshot calendar.png", 1, "closed without a date"},
        {"dialog input --fields 'Från|R|10|2025-01-05;Till|R|10|20250131;Moms|C|1|J' --click bu_OK", 0,
         "2025-01-05\n2025-01-31\nJ\n"},
        {"dialog input --click bu_Avbryt", 1, "vandrel dialog input: cancelled"},
        {"dialog text --value \"Hej 'du'\" --click bu_OK", 0, "Hej du\n"},
        {"dialog text --value Hej --clear-on-cancel --click bu_Avbryt", 0, "\n"},
        {"dialog calendar --date 2025-13-01", 2, "--date takes a date such as 2025-06-21"},
        {"dialog calendar --fields x", 2, "unknown option --fields for dialog calendar"},
        {"dialog keyboard", 2, "is none of input, text, calendar"},
        {"dialog text --max-length many", 2, "--max-length takes a whole number"},
    };
    for (const auto& c : cases) {
        const Outcome o = Vandrel(c.arguments, dir.path().string(), offscreen);
        EXPECT_EQ(o.exitCode, c.exitCode) << c.arguments << "\n" << o.output;
        EXPECT_TRUE(Has(o.output, c.output)) << c.arguments << "\n" << o.output;
    }
    EXPECT_GT(std::filesystem::file_size(dir.file("calendar.png")), 1000u);

    const Outcome help = Vandrel("dialog --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(Has(help.output, "vandrel dialog input|text|calendar"));
}

TEST_F(CliTest, DialogCommandWithoutADisplaySaysSo) {
    const Outcome o = Vandrel("dialog calendar", dir.path().string(), "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(Has(o.output, "no display to show the dialog on")) << o.output;
    EXPECT_EQ(o.Lines(), 1);
}

}  // namespace
}  // namespace vandrel
