// The central service book against the stand-in REST component and its fake central service
// (files in a temporary folder): loading the component, fetching, showing (through a
// recording window), posting, the uploads with their transfer marks and log files, and what
// the user is told when something fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>

#include "common/codec.h"
#include "common/errors.h"
#include "common/paths.h"
#include "servicebook/blankett_data.h"
#include "servicebook/central_sync.h"
#include "servicebook/local_registration.h"
#include "servicebook/rest_component.h"
#include "servicebook/service_exchange.h"
#include "servicebook_fixture.h"

namespace vandrel::servicebook {
namespace {

namespace fs = std::filesystem;
using vandrel::test::ReadFile;
using vandrel::test::WriteFile;

const std::string kComponents = VANDREL_SERVICE_COMPONENT_DIR;
const std::string kFull = kComponents + "/full";

std::string Today() { return LocalTimeText("%Y-%m-%d"); }

// A line of an exchange file from its fields.
std::string ExchangeLine(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& f : fields) line += (line.empty() ? "" : "\x02") + f;
    return line;
}

// An object file as the central service sends it (Windows-1252, CR LF).
std::string ObjectFile(const std::string& id = "4711") {
    // The id parameter becomes the third field of the SO line, which the tests see negated as the
    // object key (4711 gives -4711). The XX line is of an unknown kind and must be skipped.
    const std::string lines[] = {
        ExchangeLine({"SO", "CITY 2.0", id, "EB 100-S", "WZ123456", "CD", "x9", "Elcykel Zodaru City 7",
                      "2024-03-01 14:30:00", "2024-03-01 14:30:00", "Cykelhuset", "Norrby", "info@cykelhuset.se",
                      "0123-9", "556000-1111", "Torget 2", "\xC5sa O'Brien", "asa@example.se", "Stadscykel"}),
        ExchangeLine({"BOD", "Fabrikat", "Zodaru"}),
        ExchangeLine({"BOD", "Modell", "City `7`"}),
        ExchangeLine({"BOH", "2024-04-02", "Service 1", "CD", "Bromsar"}),
        ExchangeLine({"XX", "ignored"}),
        ExchangeLine({"SI", "M\xE5nad 1", "Laddn 10", "Mil 50", "4"}),
        ExchangeLine({"SI", "M\xE5nad 12", "Laddn 100", "Mil 500", ""}),
        ExchangeLine({"I", "M\xE5nad 1", "Kontroll av lufttryck", "1", "J", "ok", "CD", "2024-04-02"}),
        ExchangeLine({"I", "M\xE5nad 1", "Bromsar", "2", "", "", "", ""}),
        ExchangeLine({"I", "M\xE5nad 12", "Kontroll av lufttryck", "1", "", "", "", ""}),
    };
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// The service book window as a recording: what it was shown, and what the "user" does.
struct ShownWindow {
    // made counts windows built by the factory, and shown counts ShowModal calls.
    int made = 0, shown = 0;
    ObjectKey key = 0;
    TBlankettObject object;
    TABlankettObjectHistory history;
    TABlankettObjectUniqueData properties;
    std::string caption, sign;
    std::function<bool(ObjectKey)> user;   // acts while the window is open; true: changed
};
// Global because the factory lambdas capture nothing; SetUp points it at the running fixture's
// record.
ShownWindow* g_shown = nullptr;

class RecordingBlankett : public BlankettWindow {
public:
    void SetSign(const std::string& sign) override { g_shown->sign = sign; }
    void SetCaption(const std::string& caption) override { g_shown->caption = caption; }
    void ShowLocal(ObjectKey) override {}
    void ShowCentral(ObjectKey key, const TBlankettObject& object, const TABlankettObjectHistory& history,
                     const TABlankettObjectUniqueData& properties) override {
        g_shown->key = key;
        g_shown->object = object;
        g_shown->history = history;
        g_shown->properties = properties;
    }
    void Place(int, int) override {}
    // Counts the showing and runs the fake user with the key shown; no user means no change.
    void ShowModal() override {
        ++g_shown->shown;
        changed_ = g_shown->user && g_shown->user(g_shown->key);
    }
    bool Changed() const override { return changed_; }

private:
    bool changed_ = false;
};

// Progress windows made, with the totals they were given.
std::vector<int>* g_transferTotals = nullptr;
class RecordingTransfer : public TransferWindow {
public:
    void Place(int, int) override {}
    void SetTotal(int total) override { g_transferTotals->push_back(total); }
    void SetNumber(int) override {}
    void SetEstimate(const std::string& text) override { estimates.push_back(text); }
    void Log(const std::string& line) override { lines_.push_back(line); }
    std::vector<std::string> LogLines() const override { return lines_; }
    void Show(bool) override {}
    void ProcessMessages() override {}
    std::vector<std::string> estimates;

private:
    std::vector<std::string> lines_;
};

// Parameterised over database backends. SetUp installs the recording windows, creates the fake
// central folder with the object file for frame WZ123456, and imports the standard schedule.
class CentralServiceBook : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // A backend without its driver is skipped rather than failed.
        if (!test::BackendAvailable(GetParam())) GTEST_SKIP() << "no SQLite ODBC driver";
        g_shown = &shown;
        g_transferTotals = &transferTotals;
        SetBlankettWindowFactory([](TF_Vandrel&) -> std::unique_ptr<BlankettWindow> {
            ++g_shown->made;
            return std::make_unique<RecordingBlankett>();
        });
        SetTransferWindowFactory([](TF_Vandrel&) -> std::unique_ptr<TransferWindow> {
            return std::make_unique<RecordingTransfer>();
        });
        central = fake.path() / "central";
        fs::create_directories(central / "objects");
        setenv("VANDREL_FAKE_CENTRAL", central.c_str(), 1);
        WriteFile((central / "objects" / "WZ123456.txt").string(), ObjectFile());
        EnsureServiceTables(window);
        ASSERT_TRUE(ImportSchedule(window, "", kStandardScheduleName));
    }
    // Factories, the prompt and the variable are reset so nothing points into this fixture after
    // it ends.
    void TearDown() override {
        SetBlankettWindowFactory(nullptr);
        SetTransferWindowFactory(nullptr);
        SetArticleNumberPrompt(nullptr);
        unsetenv("VANDREL_FAKE_CENTRAL");
    }

    // Runs the service book for the search text, with sign "AB" and the component folder given.
    void Run(const std::string& search, const std::string& mode = "", const std::string& dir = kFull) {
        RunServiceBook(window, "L3", search, "AB", dir, mode, 99, 99);
    }
    // Splits calls.log at newlines. A last piece without a newline is dropped, so "a\nb" gives
    // only "a".
    std::vector<std::string> Calls() const {
        std::vector<std::string> lines;
        std::string text = ReadFile((central / "calls.log").string());
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    // Every answer handed out came back through FreeCheckSum exactly once.
    void ExpectEveryAnswerFreedOnce() const {
        int answers = 0, freed = 0;
        for (const std::string& c : Calls()) {
            if (c.rfind("answer: ", 0) == 0 && c != "answer: (none)") ++answers;
            if (c == "FreeCheckSum") ++freed;
            EXPECT_EQ(c.find("not handed out"), std::string::npos) << c;
            EXPECT_EQ(c.find("not given back"), std::string::npos) << c;
        }
        EXPECT_EQ(freed, answers);
    }
    std::vector<std::string> Messages(ui::MessageKind kind) const {
        std::vector<std::string> texts;
        for (const auto& m : shop.ui.messages)
            if (m.kind == kind) texts.push_back(m.text);
        return texts;
    }
    // Looks only in the program folder itself, not below it, matching file names by prefix.
    std::vector<fs::path> ProgramFiles(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(shop.ProgramDir()))
            if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
        return found;
    }
    // Posts are numbered from 1, and the first missing number ends the list.
    std::vector<std::string> Posted() const {
        std::vector<std::string> posts;
        for (int n = 1; fs::exists(central / "posted" / ("post-" + std::to_string(n) + ".txt")); ++n)
            posts.push_back(ReadFile((central / "posted" / ("post-" + std::to_string(n) + ".txt")).string()));
        return posts;
    }

    test::Shop shop{GetParam()};
    // The window refers to shop.ui, so shop is declared first.
    TF_Vandrel window{shop.ui, false};
    vandrel::test::TempDir fake;
    fs::path central;
    ShownWindow shown;
    std::vector<int> transferTotals;
};

// ---- The component -----------------------------------------------------------------------------

TEST(RestAnswer, IsSplitAtItsFirstSemicolonOnly) {
    struct Case {
        const char* answer;
        const char* status;
        const char* payload;
    } const cases[] = {
        {"1;/tmp/a;b.txt", "1", "/tmp/a;b.txt"},
        {"0;Fel; f\xF6rs\xF6k igen", "0", "Fel; f\xF6rs\xF6k igen"},
        {"-1;", "-1", ""},
        {"1", "1", ""},
    };
    for (const Case& c : cases) {
        const RestAnswer a = SplitAnswer(c.answer);
        EXPECT_EQ(a.status, c.status) << c.answer;
        EXPECT_EQ(a.payload, c.payload) << c.answer;
    }
}

// Texts are converted between the single-byte code page and UTF-16, and the round trip must give
// back the same bytes.
TEST(RestAnswer, TextsCrossAsUtf16) {
    const std::string text = "\xC5sa \x80 \xE9";   // Å, the euro sign, é
    const std::u16string u = Cp1252ToUtf16(text);
    EXPECT_EQ(u, u"\u00C5sa \u20AC \u00E9");
    EXPECT_EQ(Utf16ToCp1252(u), text);
    EXPECT_EQ(Utf16ToCp1252(u"\U0001F6B2 \u0161"), "? \x9A") << "a character the code page lacks becomes ?";
}

TEST_P(CentralServiceBook, LoadFailuresAreNamed) {
    // A folder holding a file with the component's name whose content is not a library.
    const std::string notALibrary = fake.file("not-a-library");
    fs::create_directories(notALibrary);
    WriteFile(notALibrary + "/SorvikRest.dll", "MZ this is no library\n");

    EXPECT_TRUE(RestComponent(kFull).CanFetch());
    EXPECT_TRUE(RestComponent(kFull).CanPost());
    // A component without the post entry can still fetch.
    EXPECT_TRUE(RestComponent(kComponents + "/no_post").CanFetch());
    EXPECT_FALSE(RestComponent(kComponents + "/no_post").CanPost());
    EXPECT_FALSE(RestComponent(kComponents + "/no_get").CanFetch());
    // Without FreeCheckSum an answer could not be given back, so neither fetching nor posting is
    // offered.
    EXPECT_FALSE(RestComponent(kComponents + "/no_free").CanFetch()) << "an answer could not be given back";
    EXPECT_FALSE(RestComponent(kComponents + "/no_free").CanPost());
    EXPECT_FALSE(RestComponent(notALibrary).CanFetch());
    // An empty folder does not fall back to the system's library search.
    EXPECT_FALSE(RestComponent("").CanFetch()) << "no search of the system's library path";
    EXPECT_EQ(LoadErrorMessage(kFull), "Error loading DLL file: " + kFull + "/SorvikRest.dll");

    // The entry: no file (or no directory at all) is told before anything else.
    for (const std::string& dir : {fake.file("empty"), std::string()}) {
        shop.ui.messages.clear();
        Run("WZ123456", "", dir);
        EXPECT_EQ(Messages(ui::MessageKind::Information), std::vector<std::string>{"Missing SorvikRest.dll!"}) << dir;
        EXPECT_EQ(shown.made, 0);
    }
    // A file that is no library, and one without GetServicebook: the fetch is refused.
    for (const std::string& dir : {notALibrary, kComponents + "/no_get"}) {
        shop.ui.messages.clear();
        Run("WZ123456", "", dir);
        EXPECT_EQ(Messages(ui::MessageKind::Warning), std::vector<std::string>{LoadErrorMessage(dir)});
        EXPECT_EQ(shown.shown, 0);
    }
    // Without PostServicebook the fetch works, and a changed object cannot go back: its values stay.
    shop.ui.messages.clear();
    // The fake user reports a change, so a post is attempted and refused for lack of the post
    // entry.
    shown.user = [](ObjectKey) { return true; };
    Run("WZ123456", "", kComponents + "/no_post");
    EXPECT_EQ(shown.shown, 1);
    EXPECT_EQ(Messages(ui::MessageKind::Warning),
              std::vector<std::string>{LoadErrorMessage(kComponents + "/no_post")});
    EXPECT_EQ(shop.Number("Select Count(*) from BlankettVarde where LopNr_KonfektyrUnik = -4711"), 3);
    // Silent posts only return the message.
    shop.ui.messages.clear();
    std::string message;
    // With the fourth argument true, the post is silent: the failure text comes back in message
    // and nothing is shown. The refusal test passes false and sees the text shown as well.
    EXPECT_FALSE(PostServiceObject(window, kComponents + "/no_post", test::kCityBike, true, "AB", false, {}, {}, message));
    EXPECT_EQ(message, LoadErrorMessage(kComponents + "/no_post"));
    EXPECT_TRUE(shop.ui.messages.empty());
    // Post files start with "p", and none remains after the refused post.
    EXPECT_TRUE(ProgramFiles("p").empty()) << "the post file does not stay behind";
}

TEST_P(CentralServiceBook, APostFileThatCannotBeWrittenStopsThePost) {
    // The program folder is pointed at a folder that does not exist, so the object file cannot be
    // written; the folder is restored at the end.
    SetProgramPath(shop.ProgramDir() + "missing/");
    std::string message;
    EXPECT_FALSE(PostServiceObject(window, kFull, test::kCityBike, true, "AB", false, {}, {}, message));
    EXPECT_EQ(message, "The object file for the central service could not be written in " + shop.ProgramDir() + "missing/");
    // Writing comes before the component is called, so calls.log was never made.
    EXPECT_FALSE(fs::exists(central / "calls.log")) << "the component was not called";
    SetProgramPath(shop.ProgramDir());
}

// ---- Fetch ---------------------------------------------------------------------------------------

TEST_P(CentralServiceBook, FetchedObjectIsShownAndItsValuesDroppedWhenUnchanged) {
    Run("WZ123456");
    ASSERT_EQ(shown.shown, 1);
    // Object id 4711 from the file becomes key -4711.
    EXPECT_EQ(shown.key, -4711);
    EXPECT_EQ(shown.caption, "Serviceschema online. Version 3.6");
    EXPECT_EQ(shown.sign, "AB");
    // Received fields are stripped of apostrophes and back quotes.
    EXPECT_EQ(shown.object.KundNamn, "\xC5sa OBrien") << "received fields lose apostrophes";
    EXPECT_EQ(shown.object.SchemaBeskrivning, "Stadscykel");
    ASSERT_EQ(shown.properties.size(), 2u);
    EXPECT_EQ(shown.properties[1].Varde, "City 7") << "and back quotes";
    ASSERT_EQ(shown.history.size(), 1u);
    EXPECT_EQ(shown.history[0].Text4, "Bromsar");
    EXPECT_TRUE(shop.ui.messages.empty());
    // The first call names the search text, the L3 passed by Run, and a trailing 0.
    EXPECT_EQ(Calls().front(), "GetServicebook|WZ123456||L3|0");
    EXPECT_TRUE(Posted().empty());
    // The object was unchanged, so the values stored for showing are removed again.
    EXPECT_EQ(shop.Number("Select Count(*) from BlankettVarde where LopNr_KonfektyrUnik = -4711"), 0);
    EXPECT_FALSE(fs::exists(central / "served-1.txt")) << "the fetched file is deleted";
    EXPECT_TRUE(ProgramFiles("offlinesynk").empty()) << "nothing pending: no log";
    EXPECT_TRUE(transferTotals.empty()) << "nothing pending: no progress window";
    ExpectEveryAnswerFreedOnce();
}

TEST_P(CentralServiceBook, ChangedObjectIsPostedAndStoredByTheService) {
    // While the window is "open", the fake user ticks the Bromsar row and writes a note holding a
    // line break and a tab. The row is marked pending with Central = 0.
    shown.user = [this](ObjectKey key) {
        shop.Exec("Update BlankettVarde set Varde1 = 'J', Varde2 = 'rad 1' || char(10) || 'rad 2' || char(9) || 'slut', "
                  "Sign = 'AB', Central = 0 where LopNr_KonfektyrUnik = " + std::to_string(key) +
                  " and LopNr_BlankettFalt in (Select LopNr from BlankettFalt where Beskrivning = 'Bromsar')");
        return true;
    };
    Run("WZ123456");
    const auto posts = Posted();
    ASSERT_EQ(posts.size(), 1u);
    const std::string& post = posts[0];
    // The SO line sends id 0, the shop's own details and empty customer fields, not what was
    // received.
    EXPECT_EQ(post.substr(0, post.find("\r\n")),
              ExchangeLine({"SO", "CITY 2.0", "0", "EB 100-S", "WZ123456", "AB", "x9", "Elcykel Zodaru City 7",
                            "2024-03-01 14:30:00", "2024-03-01 14:30:00", "Cykelverkstan", "S\xF6rvik",
                            "info@cykelverkstan.se", "0123-4567,070-1234567", "556677-8899", "Storgatan 1", "", ""}))
        << "the shop is ours; the customer stays with the central service";
    EXPECT_NE(post.find(ExchangeLine({"BOD", "Fabrikat", "Zodaru"}) + "\r\n"), std::string::npos);
    EXPECT_NE(post.find("I\x02M\xE5nad 1\x02" "Bromsar\x02"), std::string::npos) << post;
    EXPECT_NE(post.find("\x02J\x02rad 1\\nrad 2\\tslut\x02" "AB\x02"), std::string::npos)
        << "a line break and a tab in a note go as \\n and \\t";
    EXPECT_NE(post.find("I\x02M\xE5nad 1\x02Kontroll av lufttryck\x02"), std::string::npos);
    EXPECT_NE(post.find("\x02J\x02ok\x02" "CD\x02" "2024-04-02\r\n"), std::string::npos);
    // History lines are not sent back.
    EXPECT_EQ(post.find("BOH"), std::string::npos);
    EXPECT_EQ(shop.Number("Select Count(*) from BlankettVarde where LopNr_KonfektyrUnik = -4711"), 0)
        << "posted, so the copy goes";
    EXPECT_TRUE(ProgramFiles("p").empty()) << "the post file does not stay behind";
    EXPECT_TRUE(shop.ui.messages.empty());
    ExpectEveryAnswerFreedOnce();
}

TEST_P(CentralServiceBook, RefusalsAndMissingAnswersAreShown) {
    WriteFile((central / "refuse").string(), "Servern underh\xC3\xA5lls; f\xC3\xB6rs\xC3\xB6k senare\n");
    Run("WZ123456");
    EXPECT_EQ(Messages(ui::MessageKind::Warning), std::vector<std::string>{"Servern underh\xE5lls; f\xF6rs\xF6k senare"});
    EXPECT_EQ(shown.shown, 0);

    fs::remove(central / "refuse");
    // An empty answer and the text "null" both count as no data.
    for (const char* kind : {"", "null"}) {
        shop.ui.messages.clear();
        WriteFile((central / "no_answer").string(), kind);
        Run("WZ123456");
        EXPECT_EQ(Messages(ui::MessageKind::Warning), std::vector<std::string>{"No data received from API server"})
            << kind;
        std::string message;
        // A post that is not silent and gets no answer fails, and its message is shown too.
        EXPECT_FALSE(PostServiceObject(window, kFull, test::kCityBike, false, "AB", false, {}, {}, message));
        EXPECT_EQ(message, "Fick inget svar fr\xE5n servern, f\xF6rs\xF6k igen!");
        EXPECT_EQ(shop.ui.messages.back().text, message) << "not silent: shown too";
    }
    EXPECT_EQ(shown.shown, 0);
    ExpectEveryAnswerFreedOnce();
}

TEST_P(CentralServiceBook, UnknownSearchAsksOnceForTheArticleNumber) {
    // The object is also filed under the article number the user will type.
    WriteFile((central / "objects" / "EB 100-S.txt").string(), ObjectFile());
    // One prepared answer for the prompt. Once the answers are used up, a later prompt counts as
    // cancelled.
    shop.ui.answers = {std::string("EB 100-S")};
    Run("okänd");
    ASSERT_EQ(shop.ui.prompts.size(), 1u);
    EXPECT_EQ(shop.ui.prompts[0].caption, "Kunde inte hitta n\xE5got serviceschema, v\xE4nligen ange artikelnr");
    EXPECT_EQ(shop.ui.prompts[0].label, "Artikelnr: ");
    EXPECT_EQ(shown.shown, 1);
    const auto calls = Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "GetServicebook|EB 100-S||L3|0"), calls.end());
    ExpectEveryAnswerFreedOnce();

    // A second "-1" is a refusal like any other: its whole message is shown.
    shop.ui.answers = {std::string("XYZ")};
    Run("okänd");
    EXPECT_EQ(shop.ui.prompts.size(), 2u);
    EXPECT_EQ(Messages(ui::MessageKind::Warning),
              std::vector<std::string>{"Ingen servicebok f\xF6r XYZ; s\xF6k p\xE5 artikelnummer"});

    // Cancelled: the fetch ends without asking the service again.
    shop.ui.messages.clear();
    // From here only the third run's calls are counted: one fetch for the search text, and none
    // after the cancelled prompt.
    const std::size_t before = Calls().size();
    Run("okänd");
    EXPECT_EQ(shop.ui.prompts.size(), 3u);
    const auto after = Calls();
    EXPECT_EQ(std::count_if(after.begin() + static_cast<long>(before), after.end(),
                            [](const std::string& c) { return c.rfind("GetServicebook", 0) == 0; }),
              1);
    EXPECT_TRUE(shop.ui.messages.empty());
    EXPECT_EQ(shown.shown, 1);
    ExpectEveryAnswerFreedOnce();
}

TEST_P(CentralServiceBook, ObjectIdsThatAreNoWholeNumberOrUnknown) {
    // An id that is not a whole number is refused with a warning quoting it, and nothing is stored
    // under a negative key.
    WriteFile((central / "objects" / "WZ123456.txt").string(), ObjectFile("47x"));
    Run("WZ123456");
    EXPECT_EQ(shown.shown, 0);
    ASSERT_EQ(Messages(ui::MessageKind::Warning).size(), 1u);
    EXPECT_NE(Messages(ui::MessageKind::Warning)[0].find("\"47x\""), std::string::npos);
    EXPECT_EQ(shop.Number("Select Count(*) from BlankettVarde where LopNr_KonfektyrUnik < 0"), 0);

    WriteFile((central / "objects" / "WZ123456.txt").string(), ObjectFile("-1"));
    // With id -1 the values are still stored, under a generated negative key of up to nine digits.
    // The fake user checks them while the window is open.
    shown.user = [this](ObjectKey key) {
        EXPECT_EQ(shop.Number("Select Count(*) from BlankettVarde where LopNr_KonfektyrUnik = " + std::to_string(key)), 3);
        return false;
    };
    Run("WZ123456");
    ASSERT_EQ(shown.shown, 1);
    EXPECT_TRUE(std::regex_match(std::to_string(shown.key), std::regex("-[0-9]{1,9}"))) << shown.key;
    EXPECT_LT(shown.key, 0);
}

TEST(ExchangeFile, ReceivedLinesAreSanitizedAndTheLastObjectWins) {
    // Parsing alone: the second SO line replaces the first, an SI line with no fields still counts
    // as an interval, and the empty line is skipped.
    const ServiceExchange x = ParseExchangeLines({
        ExchangeLine({"SO", "A", "1"}),
        ExchangeLine({"SO", "B'", "2", "art`nr"}),
        ExchangeLine({"I", "M1", "Item \"1"}),
        "SI",
        "",
    });
    EXPECT_TRUE(x.hasObject);
    EXPECT_EQ(x.object.SchemaNamn, "B");
    EXPECT_EQ(x.object.Id, 2);
    // Back quotes and apostrophes vanish from received fields.
    EXPECT_EQ(x.object.ArtikelNr, "artnr");
    EXPECT_EQ(x.object.KundNamn, "") << "a short line leaves the rest empty";
    ASSERT_EQ(x.values.size(), 1u);
    // The lone double quote is removed as well.
    EXPECT_EQ(x.values[0].FieldName, "Item 1") << "an unbalanced quote goes";
    EXPECT_EQ(x.intervals.size(), 1u);
}

// ---- Uploads -------------------------------------------------------------------------------------

TEST_P(CentralServiceBook, PendingValuesAreUploadedLoggedAndMarkedSent) {
    // Values for both bikes are made and all marked sent. Then one field of item 17 and all of
    // item 18 are marked pending again, so two objects are uploaded.
    ASSERT_TRUE(CreateEmptyValues(window, kStandardScheduleName, test::kCityBike));
    ASSERT_TRUE(CreateEmptyValues(window, kStandardScheduleName, test::kTrekkingBike));
    shop.Exec("Update BlankettVarde set Central = 1");
    shop.Exec("Update BlankettVarde set Central = 0, Varde1 = 'J', Varde2 = 'Ny kedja', Sign = 'AB' where "
              "LopNr_KonfektyrUnik = 17 and LopNr_BlankettFalt = 1");
    shop.Exec("Update BlankettVarde set Central = 0 where LopNr_KonfektyrUnik = 18");
    // The customer's surname and item 18's model get an apostrophe, slashes and double quotes, so
    // the escaping can be checked.
    shop.Exec("Update Kundregister set Efternamn = 'O''Bri/en \"B\"' where LopNr = 5");
    shop.Exec("Update KonfektyrUnik set Falt2 = 'T/20' where LopNr = 18");
    Run("WZ123456");

    // One progress window, with a total of two pending objects.
    EXPECT_EQ(transferTotals, std::vector<int>{2});
    // Both uploads succeeded, so nothing stays pending.
    EXPECT_EQ(shop.Number("Select Count(*) from BlankettVarde where Central = 0"), 0);
    const auto logs = ProgramFiles("offlinesynk_");
    ASSERT_EQ(logs.size(), 1u);
    // The log name carries a 14-digit time stamp.
    EXPECT_TRUE(std::regex_match(logs[0].filename().string(), std::regex("offlinesynk_[0-9]{14}\\.txt")));
    // One block per object, each line ended by CR LF: the frame number, the result, and a blank
    // line.
    EXPECT_EQ(ReadFile(logs[0].string()),
              "\xD6verf\xF6r: WZ123456\r\n\xD6verf\xF6ring lyckades\r\n\r\n"
              "\xD6verf\xF6r: WT200200\r\n\xD6verf\xF6ring lyckades\r\n\r\n");
    const auto posts = Posted();
    ASSERT_EQ(posts.size(), 2u);
    const std::string& city = posts[0];
    const std::string& trekking = posts[1];
    // A local item: id -1, its sale and customer; every field escaped once.
    EXPECT_EQ(city.find("SO\x02SERVICESCHEMA 1.0\x02-1\x02" "EB 100-S\x02WZ123456\x02" "AB\x02\x02"
                        "Elcykel Zodaru City 7\x02"),
              0u)
        << city;
    EXPECT_NE(city.find(ExchangeLine({"BOD", "F\xE4rg", "Gr\xF6n"})), std::string::npos);
    EXPECT_NE(city.find("\x02J\x02Ny kedja\x02" "AB\x02"), std::string::npos);
    EXPECT_NE(trekking.find("\x02" "2024-04-01 09:00:00\x02"), std::string::npos) << trekking;
    // The slash and the double quotes are escaped with a backslash, while the apostrophe is sent
    // as it is.
    EXPECT_NE(trekking.find("\x02\xC5sa O'Bri\\/en \\\"B\\\"\x02" "asa@example.se\r\n"), std::string::npos)
        << trekking;
    EXPECT_NE(trekking.find(ExchangeLine({"BOD", "Modell", "T\\/20"})), std::string::npos) << trekking;
    // Each post had a file of its own, named by the time and made unique, and gone after it.
    std::set<std::string> postFiles;
    // A post call line is "PostServicebook|", then the file path, then further fields after the
    // last bar; 16 is the length of that prefix.
    for (const std::string& c : Calls())
        if (c.rfind("PostServicebook|", 0) == 0) {
            const std::string path = c.substr(16, c.rfind('|') - 16);
            // The name is p, eight digits, a space, six digits, a dash and six letters or digits,
            // in the program folder.
            EXPECT_TRUE(std::regex_match(fs::path(path).filename().string(),
                                         std::regex("p[0-9]{8} [0-9]{6}-[A-Za-z0-9]{6}\\.txt")))
                << path;
            EXPECT_EQ(fs::path(path).parent_path().string() + "/", shop.ProgramDir());
            EXPECT_FALSE(fs::exists(path));
            postFiles.insert(path);
        }
    // Two distinct files, one for each post.
    EXPECT_EQ(postFiles.size(), 2u);
    // And the fetch followed.
    EXPECT_EQ(shown.shown, 1);
    ExpectEveryAnswerFreedOnce();
}

TEST_P(CentralServiceBook, PendingUploadsThatFailAreLoggedAndStayPending) {
    ASSERT_TRUE(CreateEmptyValues(window, kStandardScheduleName, test::kCityBike));
    // All values of the city bike are pending, and the service refuses them.
    shop.Exec("Update BlankettVarde set Central = 0");
    WriteFile((central / "refuse").string(), "Ej till\xC3\xA5ten\n");
    Run("WZ123456");
    const auto logs = ProgramFiles("offlinesynk_");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(ReadFile(logs[0].string()), "\xD6verf\xF6r: WZ123456\r\nEj till\xE5ten\r\n\r\n");
    // A refused upload leaves its values pending for a later run.
    EXPECT_GT(shop.Number("Select Count(*) from BlankettVarde where Central = 0"), 0);
    EXPECT_EQ(Messages(ui::MessageKind::Warning), std::vector<std::string>{"Ej till\xE5ten"})
        << "the upload is silent; only the fetch's refusal is shown";
}

TEST_P(CentralServiceBook, SoldItemsAreUploadedOnceAndFailuresRetriedOnALaterDay) {
    // Article V100 is tracked, because setting 2 is 'J'; V200 is not.
    shop.Exec("Insert into KonfektyrSettings (Varukod, No, Value) Values('V100', 2, 'J')");
    shop.Exec("Insert into KonfektyrSettings (Varukod, No, Value) Values('V200', 2, 'N')");
    // Sale 1 failed yesterday, sale 2 was never sent; sale 3 is of an article that is not tracked.
    shop.Exec("Update SaljHistorikUnik set CoAdr = 'E2000-01-01' where LopNr = 1");
    WriteFile((central / "refuse").string(), "Ej till\xC3\xA5ten\n");
    // Mode "1" with no search text uploads sold items only. Sale 1, which failed on an earlier
    // day, and sale 2, never sent, are both tried.
    Run("", "1");
    EXPECT_EQ(transferTotals, std::vector<int>{2});
    // Both are refused, so both carry today's failure mark; the untracked sale 3 is left alone.
    EXPECT_EQ(shop.Text("Select CoAdr from SaljHistorikUnik where LopNr = 1"), "E" + Today());
    EXPECT_EQ(shop.Text("Select CoAdr from SaljHistorikUnik where LopNr = 2"), "E" + Today());
    EXPECT_EQ(shop.Text("Select IsNull(CoAdr, '') from SaljHistorikUnik where LopNr = 3"), "");
    EXPECT_EQ(shown.made, 0) << "no fetch after the sold items";

    // The same day the failures wait; a later day sends them again.
    fs::remove(central / "refuse");
    transferTotals.clear();
    // On the same day nothing is due, so the progress window gets 0.
    Run("", "1");
    EXPECT_EQ(transferTotals, std::vector<int>{0});
    // Moving sale 2's failure to an earlier day makes it due again. This time it succeeds and gets
    // the bare date.
    shop.Exec("Update SaljHistorikUnik set CoAdr = 'E2000-01-01' where LopNr = 2");
    transferTotals.clear();
    Run("", "1");
    EXPECT_EQ(transferTotals, std::vector<int>{1});
    EXPECT_EQ(shop.Text("Select CoAdr from SaljHistorikUnik where LopNr = 2"), Today());
    // Sale 1 failed today, so it waits.
    EXPECT_EQ(shop.Text("Select CoAdr from SaljHistorikUnik where LopNr = 1"), "E" + Today());

    std::vector<std::string> logs;
    for (const auto& p : ProgramFiles("offlinesynk_dag_")) logs.push_back(ReadFile(p.string()));
    std::sort(logs.begin(), logs.end());
    // Each run wrote its own log: the refused run's log holds two blocks, and the successful one
    // holds one.
    EXPECT_NE(std::find(logs.begin(), logs.end(),
                        "\xD6verf\xF6r: WZ123456\r\nEj till\xE5ten\r\n\r\n\xD6verf\xF6r: WZ123456\r\nEj till\xE5ten\r\n\r\n"),
              logs.end());
    EXPECT_NE(std::find(logs.begin(), logs.end(), "\xD6verf\xF6r: WZ123456\r\n\xD6verf\xF6ring lyckades\r\n\r\n"),
              logs.end());
    ExpectEveryAnswerFreedOnce();
}

TEST_P(CentralServiceBook, NoUnmarkedSalesStillShowsTheWindowAndWritesAnEmptyLog) {
    // With nothing to send, the progress window still gets a total of 0, and an empty log is
    // written.
    Run("", "1");
    EXPECT_EQ(transferTotals, std::vector<int>{0});
    const auto logs = ProgramFiles("offlinesynk_dag_");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_TRUE(std::regex_match(logs[0].filename().string(), std::regex("offlinesynk_dag_[0-9]{14}\\.txt")));
    EXPECT_EQ(ReadFile(logs[0].string()), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, CentralServiceBook, ::testing::ValuesIn(test::kBackends));

// Four seconds per remaining object, shown as hours:minutes:seconds within a day. 5 gives 20 s,
// 900 gives 3600 s, and 21599 gives 86396 s (23:59:56). 21600 wraps to 0, and a negative count
// shows 00:00:00.
TEST(TransferTime, FourSecondsPerObjectOnAClockThatWraps) {
    struct Case {
        long long remaining;
        const char* text;
    } const cases[] = {{5, "00:00:20"}, {0, "00:00:00"}, {900, "01:00:00"}, {21599, "23:59:56"},
                       {21600, "00:00:00"}, {21601, "00:00:04"}, {-3, "00:00:00"}};
    for (const Case& c : cases) EXPECT_EQ(TimeEstimateText(c.remaining), c.text) << c.remaining;
}

}  // namespace
}  // namespace vandrel::servicebook
