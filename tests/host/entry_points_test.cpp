// The entry points as the host calls them (the C interface): the frame lends and hands back
// the host window and session on every way out, and the host reads a passed-on error.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/regional.h"
#include "db/query.h"
#include "db/session.h"
#include "api/routines.h"
#include "api/vandrel_api.h"
#include "journal/journal_export.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"
#include "vandrel/vandrel.h"

// Has C linkage because it is defined in c_header_check.c; it calls ServiceBookXY with NULL texts
// and a position of 10, 20, then returns the error kind that call left behind.
extern "C" int VandrelCHostCall(VandrelSession* session);  // c_header_check.c

namespace vandrel {
namespace {

// A connection that counts the statements it is given and answers none.
class CountingConnection : public db::Connection {
public:
    // Keeps a reference to the caller's counter, so that counter must outlive the connection; in
    // the digital-receipt test both are locals of the same test body.
    explicit CountingConnection(int& count) : count_(count) {}
    db::Dialect dialect() const override { return db::Dialect::Sqlite; }
    // Every statement is counted, whether it reads or writes, and each gets an empty result; a
    // count above zero therefore shows that a routine reached the database at all.
    db::ResultSet Run(const std::string&, bool) override {
        ++count_;
        return {};
    }

private:
    int& count_;
};

// Makes the recording UI current, opens the host's session through the C interface, and then
// installs separate library default and current sessions that every entry point must put back on
// its way out.
class EntryPointTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::SetCurrentUi(recording);
        test::WriteFile(dir.file("shop.db"), "");  // an empty database: the entry points open, never create
        hostSession = VandrelOpenSession(("sqlite:" + dir.file("shop.db")).c_str());
        // A failed open stops SetUp and prints the C interface's last error message.
        ASSERT_NE(hostSession, nullptr) << VandrelLastErrorMessage();
        // Installed after the host session is open so that ExpectHandedBack compares against these
        // two; their files differ so that a swap of default and current would be caught.
        db::SetDefaultSession(librarysDefault);
        db::SetCurrentSession(librarysCurrent);
    }
    void TearDown() override {
        // Tests replace routines with lambdas that capture their locals; putting the built table
        // back keeps a dangling lambda from running in a later test.
        api::EntryRoutines() = api::BuiltRoutines();
        // Also runs when SetUp's assert left hostSession null; the session test shows that closing
        // null is accepted.
        VandrelCloseSession(hostSession);
        db::SetDefaultSession(nullptr);
        db::SetCurrentSession(nullptr);
        ui::SetCurrentUi(nullptr);
    }

    // What a routine sees of the frame while it runs.
    struct Seen {
        std::string defaultSession, currentSession;
        std::uintptr_t owner = 0;
        bool windowExists = false, windowShown = false;
    };
    // Takes connection strings instead of pointers so they can be compared with the text the host
    // passed to VandrelOpenSession; a missing session reads as "none".
    Seen Look() const {
        Seen s;
        s.defaultSession = db::DefaultSession() ? db::DefaultSession()->connectionString() : "none";
        s.currentSession = db::CurrentSession() ? db::CurrentSession()->connectionString() : "none";
        s.owner = recording->owner;
        s.windowExists = recording->exists;
        s.windowShown = recording->shown;
        return s;
    }

    // Holds after every way out of an entry point: the library's sessions are back, the owner
    // handle is 0 and no window remains.
    void ExpectHandedBack() const {
        EXPECT_EQ(db::DefaultSession(), librarysDefault);
        EXPECT_EQ(db::CurrentSession(), librarysCurrent);
        EXPECT_EQ(recording->owner, 0u);
        EXPECT_FALSE(recording->exists);
    }

    test::TempDir dir;
    std::shared_ptr<ui::RecordingUi> recording = std::make_shared<ui::RecordingUi>();
    VandrelSession* hostSession = nullptr;
    // What was default and current before the call (the library's own state).
    std::shared_ptr<db::Session> librarysDefault = db::Session::Open("sqlite:" + dir.file("default.db"));
    std::shared_ptr<db::Session> librarysCurrent = db::Session::Open("sqlite:" + dir.file("current.db"));
};

TEST_F(EntryPointTest, RoutineThatRaisesLeavesHostContextRestoredAndHostReadsTheError) {
    Seen seen;
    // Look is taken before the failure, so it records the frame as the routine saw it while
    // running.
    api::EntryRoutines().exportItems = [&](TF_Vandrel& window, api::Text, api::Text, api::Text) {
        seen = Look();
        window.ShowProgress("Exporting item data: 1/3");
        db::Query q;
        q.Add("select Namn from NoSuchTable");
        // The error leaves the routine; the entry point catches it, records its kind and text, and
        // still restores the context.
        q.Open();  // raises the engine's DatabaseError
    };

    // Whatever value is passed as the window must show up as the owner inside the routine, as the
    // check on seen.owner expects.
    ExportItems(0x5A17, hostSession, "host", "DEF", dir.file("out.txt").c_str());

    const std::string host = "sqlite:" + dir.file("shop.db");
    // During the call both default and current are the host's session, not the library's own.
    EXPECT_EQ(seen.defaultSession, host);
    EXPECT_EQ(seen.currentSession, host);
    EXPECT_EQ(seen.owner, 0x5A17u);
    EXPECT_TRUE(seen.windowExists);
    EXPECT_TRUE(seen.windowShown);
    ExpectHandedBack();
    // One window is opened for each call, even when the routine fails.
    EXPECT_EQ(recording->windowsOpened, 1);
    EXPECT_EQ(VandrelLastErrorKind(), VANDREL_ERROR_DATABASE);
    EXPECT_NE(std::string(VandrelLastErrorMessage()).find("NoSuchTable"), std::string::npos)
        << VandrelLastErrorMessage();
    // The routine failed before writing anything, so no output file was made.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt")));

    // The next call that ends normally clears it.
    ExportDigitalReceipt(0, hostSession, nullptr, nullptr);
    // A call that ends normally resets both the error kind and the message, so the host never
    // reads a stale error.
    EXPECT_EQ(VandrelLastErrorKind(), VANDREL_ERROR_NONE);
    EXPECT_STREQ(VandrelLastErrorMessage(), "");
}

TEST_F(EntryPointTest, TheRoutinesOwnErrorPassesOnUnchangedThroughTheCppApi) {
    api::EntryRoutines().exportSaft = [](TF_Vandrel&, api::Text, api::Text, api::Text) {
        throw FileError("Cannot write file /x/saft.xml");
    };
    // Through the C++ API the error is rethrown to the caller, not stored; the frame still hands
    // back the library's sessions.
    const HostContext host{1, db::Session::Open("sqlite:" + dir.file("shop.db"))};
    try {
        api::ExportSAFT(host, "", "2024-01-01", "2024-12-31", "/x/saft.xml");
        FAIL() << "no error passed on";
    } catch (const FileError& e) {
        EXPECT_STREQ(e.what(), "Cannot write file /x/saft.xml");
    }
    ExpectHandedBack();
}

// Each kind of thrown value maps to a C error kind; an exception of unknown type, here an int,
// gives OTHER with the text "Unknown error".
TEST_F(EntryPointTest, KindsOfPassedOnErrors) {
    struct Case {
        std::function<void()> raise;
        int32_t kind;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[] { throw InputError("Felaktigt datum"); }, VANDREL_ERROR_INPUT, "Felaktigt datum"},
        {[] { throw FileError("Cannot create file x"); }, VANDREL_ERROR_FILE, "Cannot create file x"},
        {[] { throw Error(ErrorKind::Other, "Other"); }, VANDREL_ERROR_OTHER, "Other"},
        {[] { throw std::runtime_error("plain"); }, VANDREL_ERROR_OTHER, "plain"},
        {[] { throw 42; }, VANDREL_ERROR_OTHER, "Unknown error"},
    };
    for (const Case& c : cases) {
        // Captures c by reference; that is safe here because the call finishes within the same
        // loop pass.
        api::EntryRoutines().exportItems = [&](TF_Vandrel&, api::Text, api::Text, api::Text) { c.raise(); };
        ExportItems(0, hostSession, "", "", "");
        EXPECT_EQ(VandrelLastErrorKind(), c.kind) << c.message;
        EXPECT_EQ(VandrelLastErrorMessage(), c.message);
        ExpectHandedBack();
    }
}

// With a null session the routine never runs; the failure is reported as a database error, and the
// restore still happens.
TEST_F(EntryPointTest, WithoutHostSessionTheCallFailsAsDatabaseErrorAfterTheRestore) {
    bool ran = false;
    api::EntryRoutines().exportItems = [&](TF_Vandrel&, api::Text, api::Text, api::Text) { ran = true; };
    ExportItems(3, nullptr, "", "", "");
    EXPECT_FALSE(ran);
    EXPECT_EQ(VandrelLastErrorKind(), VANDREL_ERROR_DATABASE);
    ExpectHandedBack();
}

TEST_F(EntryPointTest, DigitalReceiptShowsAndClosesTheWindowAndRunsNoQueryAndWritesNoFile) {
    int statements = 0;
    // Built directly on the counting connection instead of through VandrelOpenSession, so every
    // statement the export sends is counted.
    const HostContext host{9, std::make_shared<db::Session>(std::make_unique<CountingConnection>(statements), "count:")};
    // Counts the entries already in the directory, files from SetUp included, so any file the
    // receipt export wrote would raise the count.
    const auto before = std::distance(std::filesystem::directory_iterator(dir.path()), {});

    api::ExportDigitalReceipt(host, dir.file("a.txt"), dir.file("b.txt"));

    EXPECT_EQ(statements, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), before);
    EXPECT_EQ(recording->windowsOpened, 1);
    EXPECT_TRUE(recording->shown);
    EXPECT_TRUE(recording->messages.empty());
    ExpectHandedBack();
}

TEST_F(EntryPointTest, NullTextIsTheEmptyText) {
    std::vector<std::string> got;
    api::EntryRoutines().exportSales = [&](TF_Vandrel&, api::Text dir, api::Text def, api::Text out,
                                           api::Text from, api::Text to) {
        got = {dir, def, out, from, to};
    };
    // Null for the directory, from and to each arrives as "", as the expected vector shows.
    ExportSales(0, hostSession, nullptr, "DEF", "out.txt", nullptr, nullptr);
    EXPECT_EQ(VandrelLastErrorKind(), VANDREL_ERROR_NONE) << VandrelLastErrorMessage();
    EXPECT_EQ(got, (std::vector<std::string>{"", "DEF", "out.txt", "", ""}));
}

// What the service-book and people-counter routines receive, and that their window stays hidden.
TEST_F(EntryPointTest, ServiceBookFormsPassPositionOr99AndKeepTheWindowHidden) {
    struct Call {
        std::vector<std::string> texts;
        int left = 0, top = 0;
        bool shown = true;
    } got;
    api::EntryRoutines().runServiceBook = [&](TF_Vandrel&, api::Text lookup, api::Text search, api::Text sign,
                                              api::Text restDir, api::Text mode, int left, int top) {
        // Reads recording->shown during the call, which is when the window would be visible.
        got = {{lookup, search, sign, restDir, mode}, left, top, recording->shown};
    };
    api::EntryRoutines().runLocalRegistration = [&](TF_Vandrel&, api::Text key, api::Text sign, int left, int top) {
        got = {{key, sign}, left, top, recording->shown};
    };

    // The fifth host argument, "ignored", never reaches the routine; without a position the form
    // gets 99, 99.
    ServiceBook(0, hostSession, "L3", "S4", "ignored", "SIGN", "/rest", "");
    EXPECT_EQ(got.texts, (std::vector<std::string>{"L3", "S4", "SIGN", "/rest", ""}));
    EXPECT_EQ(got.left, 99);
    EXPECT_EQ(got.top, 99);
    EXPECT_FALSE(got.shown);

    // The null at the ignored position has no effect; a negative left is passed through unchanged.
    ServiceBookXY(0, hostSession, "L3", "S4", nullptr, "SIGN", "/rest", "1", -1, 250);
    EXPECT_EQ(got.texts, (std::vector<std::string>{"L3", "S4", "SIGN", "/rest", "1"}));
    EXPECT_EQ(got.left, -1);
    EXPECT_EQ(got.top, 250);

    // The same mapping holds when the call comes from C: NULL texts arrive as "", and the integers
    // arrive as 10 and 20.
    EXPECT_EQ(VandrelCHostCall(hostSession), VANDREL_ERROR_NONE);  // called from C
    EXPECT_EQ(got.texts, (std::vector<std::string>{"", "S4", "SIGN", "", ""}));
    EXPECT_EQ(got.left, 10);
    EXPECT_EQ(got.top, 20);

    // RegistreraSchema goes to runLocalRegistration with only the key and sign, and again 99, 99
    // when no position is given.
    RegistreraSchema(0, hostSession, "17", "KJ");
    EXPECT_EQ(got.texts, (std::vector<std::string>{"17", "KJ"}));
    EXPECT_EQ(got.left, 99);
    EXPECT_EQ(got.top, 99);
    EXPECT_FALSE(got.shown);

    RegistreraSchemaXY(0, hostSession, "17", "KJ", 1920, 0);
    EXPECT_EQ(got.left, 1920);
    EXPECT_EQ(got.top, 0);

    bool counterShown = true;
    api::EntryRoutines().showPeopleCounter = [&](TF_Vandrel&) { counterShown = recording->shown; };
    // The third argument does not reach the routine, and the counter's window stays hidden during
    // the call.
    ShowPeopleCounter(0, hostSession, "whatever");
    EXPECT_FALSE(counterShown);
    EXPECT_EQ(VandrelLastErrorKind(), VANDREL_ERROR_NONE);
    ExpectHandedBack();
}

TEST_F(EntryPointTest, ArgumentsMarkedNotUsedAreIgnoredAndTheRestKeepTheirOrder) {
    std::vector<std::string> got;
    api::EntryRoutines().exportSaft = [&](TF_Vandrel&, api::Text from, api::Text to, api::Text out) {
        got = {from, to, out};
    };
    // The first text, "anything", is dropped; the other three keep their host order.
    ExportSAFT(0, hostSession, "anything", "2024-01-01", "2024-12-31", "saft.xml");
    EXPECT_EQ(got, (std::vector<std::string>{"2024-01-01", "2024-12-31", "saft.xml"}));

    int terminal = 0;
    api::EntryRoutines().exportXmlJournal = [&](TF_Vandrel&, api::Text from, api::Text to, api::Text out, int32_t t) {
        got = {from, to, out};
        terminal = t;
    };
    // The trailing integer reaches the routine as the terminal number.
    ExportXMLJournal(0, hostSession, "anything", "2024-02-01", "2024-02-29", "j.xml", 3);
    EXPECT_EQ(got, (std::vector<std::string>{"2024-02-01", "2024-02-29", "j.xml"}));
    EXPECT_EQ(terminal, 3);

    api::EntryRoutines().purplyExportTransactions = [&](TF_Vandrel&, api::Text from, api::Text to,
                                                        api::Text location, api::Text system) {
        got = {from, to, location, system};
    };
    // Here it is the third text that is dropped, so location and system follow the dates.
    PurplyExportTransactions(0, hostSession, "2024-03-01", "2024-03-02", "anything", "LOC", "SYS");
    EXPECT_EQ(got, (std::vector<std::string>{"2024-03-01", "2024-03-02", "LOC", "SYS"}));
}

TEST_F(EntryPointTest, RoutineNotInThisBuildSaysSoAfterTheFrameRan) {
    // With no routine the frame still opens its window and restores the context, then reports
    // OTHER with the fixed message.
    api::EntryRoutines().exportSales = nullptr;
    ExportSales(0, hostSession, "", "DEF", "out.txt", "", "");
    EXPECT_EQ(VandrelLastErrorKind(), VANDREL_ERROR_OTHER);
    EXPECT_STREQ(VandrelLastErrorMessage(), "The sales export is not available in this build");
    EXPECT_EQ(recording->windowsOpened, 1);
    ExpectHandedBack();
}

// The host tells the journal export its register model; NULL texts are empty ones.
TEST(JournalModelSetting, SetThroughTheCInterface) {
    VandrelSetJournalModel("Sharp XE-A207", "A207");
    EXPECT_EQ(journal::ModelText(journal::Settings()), "S A207");
    // The journal settings are process-wide, so resetting them with nulls keeps later tests on the
    // default model text.
    VandrelSetJournalModel(nullptr, nullptr);
    EXPECT_EQ(journal::Settings().modelFamily, "");
    EXPECT_EQ(journal::ModelText(journal::Settings()), "Pellox");
}

// The host learns that a call did not do its work, whether the routine passed an error on
// or showed its failure itself; a warning that does not stop the export is no failure.
TEST_F(EntryPointTest, TheLastCallFailedWhenTheRoutineShowedItsFailure) {
    struct Case {
        const char* what;
        std::function<void(TF_Vandrel&)> routine;
        int32_t failed;
    };
    const Case cases[] = {
        {"normal end", [](TF_Vandrel&) {}, 0},
        {"a warning only", [](TF_Vandrel& w) { w.ShowMessage(ui::MessageKind::Warning, "rows missed"); }, 0},
        {"an error box", [](TF_Vandrel& w) { w.ShowFailure(ui::MessageKind::Error, "Error occurred while exporting"); }, 1},
        {"an error passed on", [](TF_Vandrel&) { throw FileError("Cannot write file"); }, 1},
    };
    for (const Case& c : cases) {
        api::EntryRoutines().exportItems = [&](TF_Vandrel& w, api::Text, api::Text, api::Text) { c.routine(w); };
        // VandrelLastCallFailed describes only the most recent C call, so each case first reads
        // the export's own result.
        ExportItems(0, hostSession, "", "", "");
        EXPECT_EQ(VandrelLastCallFailed(), c.failed) << c.what;
        // The open fails and returns null, so there is no session to close; the flag then reads 1.
        VandrelOpenSession(nullptr);  // the next call clears it
        EXPECT_EQ(VandrelLastCallFailed(), 1) << c.what;
        // This call with a null pointer is expected to leave the flag at 0, which shows the flag
        // is reset by each call.
        VandrelSetRegionalSettings(nullptr);
        EXPECT_EQ(VandrelLastCallFailed(), 0) << c.what;
    }
}

// The connection string's UTF-8 is read once: a Nordic file name opens that file; a file that
// is not there is an error and is not created.
TEST(SessionTest, AnSqliteFileIsOpenedByItsNameAndNeverCreated) {
    test::TempDir dir;
    // This is the UTF-8 form of the Windows-1252 name used on the next line; the C interface
    // converts it once, and a second conversion would name a different file.
    const std::string nordic = dir.file("sh\xC3\xB6p.db");  // UTF-8
    {
        auto session = db::Session::Open("sqlite:" + dir.file("sh\xF6p.db"));  // the library's Windows-1252
        session->connection().Run("create table Marker (X int)", false);
    }
    ASSERT_TRUE(std::filesystem::exists(nordic));
    VandrelSession* session = VandrelOpenSession(("sqlite:" + nordic).c_str());
    ASSERT_NE(session, nullptr) << VandrelLastErrorMessage();
    VandrelCloseSession(session);
    // The only entry is the file created above, so opening by the UTF-8 name reached that same
    // file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no second, mis-named file";

    // Opening a missing file fails with a database error and leaves no file behind.
    EXPECT_EQ(VandrelOpenSession(("sqlite:" + dir.file("missing.db")).c_str()), nullptr);
    EXPECT_EQ(VandrelLastErrorKind(), VANDREL_ERROR_DATABASE);
    EXPECT_NE(std::string(VandrelLastErrorMessage()).find("there is no such file"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.db")));

    // A name whose characters have no Windows-1252 form is refused before any file is touched,
    // with the message shown.
    EXPECT_EQ(VandrelOpenSession(("sqlite:" + dir.file("\xC5\x82\xC3\xB3" "d\xC5\xBA.db")).c_str()), nullptr);
    EXPECT_NE(std::string(VandrelLastErrorMessage()).find("outside Windows-1252"), std::string::npos);
}

TEST(SessionTest, UnknownConnectionStringGivesNoSessionAndADatabaseError) {
    // Without the "sqlite:" prefix the string is not recognised; the error message quotes it, and
    // a null string also gives no session.
    EXPECT_EQ(VandrelOpenSession("shop.db"), nullptr);
    EXPECT_EQ(VandrelLastErrorKind(), VANDREL_ERROR_DATABASE);
    EXPECT_NE(std::string(VandrelLastErrorMessage()).find("shop.db"), std::string::npos);
    EXPECT_EQ(VandrelOpenSession(nullptr), nullptr);
    VandrelCloseSession(nullptr);  // harmless
}

TEST(RegionalTest, SettingsRoundTripAndAnEmptyDatePatternIsRefused) {
    // The zero-initialised struct is filled in by Get; the defaults are a comma as decimal
    // separator and "yyyy/mm/dd" as date pattern.
    VandrelRegionalSettings s{};
    VandrelGetRegionalSettings(&s);
    EXPECT_EQ(s.decimalSeparator, ',');
    EXPECT_STREQ(s.shortDateFormat, "yyyy/mm/dd");
    s.decimalSeparator = '.';
    // snprintf is bounded by the size of the fixed array, so a longer pattern would be cut short
    // instead of overrunning.
    std::snprintf(s.shortDateFormat, sizeof s.shortDateFormat, "dd/mm/yyyy");
    VandrelSetRegionalSettings(&s);
    EXPECT_EQ(Regional().decimalSeparator, '.');
    EXPECT_EQ(Regional().shortDateFormat, "dd/mm/yyyy");
    s.shortDateFormat[0] = '\0';
    // An empty date pattern is refused as INPUT, and the pattern set before stays in force.
    VandrelSetRegionalSettings(&s);
    EXPECT_EQ(VandrelLastErrorKind(), VANDREL_ERROR_INPUT);
    EXPECT_EQ(Regional().shortDateFormat, "dd/mm/yyyy");
    // Regional settings are process-wide, so they are reset here for the tests that follow.
    ResetRegionalSettings();
}

}  // namespace
}  // namespace vandrel
