// The central service book with its real windows, offscreen: the progress window
// TF_TransferOffline, and ServiceBook end to end against the stand-in REST component and its
// fake central service (files in a temporary folder): pending values uploaded, an object
// fetched, shown in TF_Blankett, ticked and posted back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "api/vandrel_api.h"
#include "servicebook/central_sync.h"
#include "servicebook/qt/article_number_prompt.h"
#include "servicebook/qt/blankett_window.h"
#include "servicebook/qt/transfer_window.h"
#include "servicebook/schedule_store.h"
#include "servicebook_fixture.h"
#include "ui/qt/qt_ui.h"
#include "while_modal.h"

// Checks the offline progress window on its own, then runs ServiceBook end to end against a fake
// central service whose folder is named by VANDREL_FAKE_CENTRAL. The fixture installs the window
// factories, makes a QtUi current and prepares the schedule tables. Its ServiceBook helper
// registers a WhileModal watcher that records message boxes and lets the test act on the service
// book window before closing it; the watcher's shared flag is cleared once the call returns.
// Results are read back from the posted files, the offline sync logs and the shop database. The
// hook returns a LeakSanitizer suppression rule.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace vandrel::servicebook {
namespace {

namespace fs = std::filesystem;
using test::WhileModal;
// Component folder passed to ServiceBook as dir; the missing-component test passes a path that
// does not exist instead.
const std::string kFull = std::string(VANDREL_SERVICE_COMPONENT_DIR) + "/full";

template <typename T>
T* Child(QWidget& w, const char* name) {
    // Looks a child widget up by object name. EXPECT_NE does not stop the test, so the caller
    // still gets the null pointer back, with the name in the failure message.
    T* child = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

TEST(TransferOfflineWindow, ShowsTotalNumberLogAndTimes) {
    ui::QtUi qt;
    TF_TransferOffline w(nullptr);
    // Size and frameless flag are read straight after construction, before any setter runs.
    EXPECT_EQ(w.size(), QSize(519, 352));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Child<QLabel>(w, "Label4")->text(),
              QString::fromUtf8("Synkroniserar sålda elcyklar / serviceschema till centralserver"));
    EXPECT_EQ(Child<QLabel>(w, "la_Tid")->text(), QString::fromUtf8("Beräknar återstående tid"));
    EXPECT_EQ(Child<QLabel>(w, "la_Forfluten")->text(), "00:00:00");
    EXPECT_EQ(Child<QLabel>(w, "Label5")->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(Child<QPlainTextEdit>(w, "mo_Status")->geometry(), QRect(224, 64, 281, 273));
    EXPECT_TRUE(Child<QPlainTextEdit>(w, "mo_Status")->isReadOnly());
    EXPECT_TRUE(w.LogLines().empty());

    // SetTotal drives both the total label and the bar maximum, and SetNumber drives the current
    // label and the bar value, as the checks below show.
    w.SetTotal(5);
    w.SetNumber(2);
    w.SetEstimate("Ber\xE4knad tid kvar: " + TimeEstimateText(3));
    w.Log("\xD6verf\xF6r: WZ123456");
    w.Log("\xD6verf\xF6ring lyckades");
    // An empty line is kept as its own entry, so LogLines holds three items.
    w.Log("");
    EXPECT_EQ(Child<QLabel>(w, "la_Total")->text(), "5");
    EXPECT_EQ(Child<QLabel>(w, "la_Nr")->text(), "2");
    EXPECT_EQ(Child<QProgressBar>(w, "pb_Status")->maximum(), 5);
    EXPECT_EQ(Child<QProgressBar>(w, "pb_Status")->value(), 2);
    EXPECT_EQ(Child<QLabel>(w, "la_Tid")->text(), QString::fromUtf8("Beräknad tid kvar: 00:00:12"));
    EXPECT_EQ(w.LogLines(),
              (std::vector<std::string>{"\xD6verf\xF6r: WZ123456", "\xD6verf\xF6ring lyckades", ""}));

    // The elapsed-time timer is found by object name; it must tick once a second and already be
    // running after construction.
    auto* timer = w.findChild<QTimer*>("ti_Forfluten");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(timer->isActive());
    // The test runs well inside the first second, so the elapsed label is expected to still read
    // zeros.
    w.UpdateElapsed();
    EXPECT_EQ(Child<QLabel>(w, "la_Forfluten")->text(), "00:00:00");
}

class CentralEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // Factories and the current UI are set before any window is built, and the environment
        // variable before ServiceBook runs, so the component reads the fake central folder.
        InstallBlankettWindow();
        InstallTransferWindow();
        qt = std::make_shared<ui::QtUi>();
        ui::SetCurrentUi(qt);
        central = fake.path() / "central";
        fs::create_directories(central / "objects");
        setenv("VANDREL_FAKE_CENTRAL", central.c_str(), 1);
        // A scoped window only serves to create the service tables and import the standard
        // schedule into the shop database; it is destroyed when SetUp ends.
        TF_Vandrel window(shop.ui, false);
        EnsureServiceTables(window);
        ASSERT_TRUE(ImportSchedule(window, "", kStandardScheduleName));
    }
    void TearDown() override {
        // Undoes SetUp's global state, so later tests start without a current UI, transfer factory
        // or fake central path.
        ui::SetCurrentUi(nullptr);
        SetTransferWindowFactory(nullptr);
        unsetenv("VANDREL_FAKE_CENTRAL");
    }

    // Runs ServiceBook, noting the message boxes and letting `user` act on the service book
    // window before it is closed.
    void ServiceBook(const std::string& search, const std::string& dir, std::function<void(TF_Blankett&)> user) {
        // Flag shared with the watcher; it is set to false once ServiceBook returns.
        auto watching = std::make_shared<bool>(true);
        WhileModal([this, user](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                messages.push_back(box->text().toStdString());
                box->accept();
                return true;
            }
            if (auto* w = qobject_cast<TF_Blankett*>(modal)) {
                caption = w->windowTitle().toStdString();
                // user runs while the window is still open, so it can read and click the grid
                // before close.
                if (user) user(*w);
                w->close();
                return true;
            }
            return true;
        }, watching);
        // Blocks until the service book flow ends; every modal shown meanwhile goes through the
        // watcher above.
        api::ServiceBook(HostContext{0, shop.session}, "L3", search, "", "AB", dir, "");
        *watching = false;
    }

    test::Shop shop{"sqlite"};
    vandrel::test::TempDir fake;
    fs::path central;
    std::shared_ptr<ui::QtUi> qt;
    // Text of each message box accepted during a run, in order.
    std::vector<std::string> messages;
    // Title of the last TF_Blankett seen during a run.
    std::string caption;
};

TEST_F(CentralEndToEnd, PendingValuesGoFirstThenTheFetchedObjectIsShownTickedAndPosted) {
    // Item 17 has a saved value waiting; the central service knows the trekking bike's frame.
    {
        TF_Vandrel window(shop.ui, false);
        ASSERT_TRUE(CreateEmptyValues(window, kStandardScheduleName, test::kCityBike));
    }
    // Marks every saved value as not yet sent, so item 17's values are pending when ServiceBook
    // starts.
    shop.Exec("Update BlankettVarde set Central = 0");
    const std::string object =
        "SO\x02" "CITY 2.0\x02" "812\x02TR-20\x02WT200200\x02" "CD\x02\x02Trekkingcykel Zodaru T20\x02"
        "2024-04-01 09:00:00\x02" "2024-04-01 09:00:00\x02\x02\x02\x02\x02\x02\x02\x02\x02Trekking\r\n"
        "SI\x02M\xE5nad 1\x02Laddn 10\x02Mil 50\x02\r\n"
        "I\x02M\xE5nad 1\x02Kontroll av lufttryck\x02" "1\x02\x02\x02\x02\r\n"
        "I\x02M\xE5nad 1\x02" "Bromsar\x02" "2\x02\x02\x02\x02\r\n";
    // The fake central service answers the search WT200200 with this file.
    vandrel::test::WriteFile((central / "objects" / "WT200200.txt").string(), object);

    int rows = -1;
    ServiceBook("WT200200", kFull, [&rows](TF_Blankett& w) {
        auto* grid = w.findChild<QTableWidget*>("sg_Schema");
        rows = grid->rowCount();
        // Ticks the checkbox in column 1 of the first row, the air pressure item checked in the
        // posted file below.
        QTest::mouseClick(qobject_cast<QCheckBox*>(grid->cellWidget(0, 1)), Qt::LeftButton);
    });
    // messages.front() is only evaluated when the check fails, that is when the vector is not
    // empty.
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(caption, "Serviceschema online. Version 3.6");
    EXPECT_EQ(rows, 2);

    // The pending item went first, logged by the progress window.
    std::vector<std::string> logs;
    // Sync logs are found by their offlinesynk_ prefix; exactly one is expected, holding the
    // window's log lines each followed by CRLF, the empty third line included.
    for (const auto& e : fs::directory_iterator(shop.ProgramDir()))
        if (e.path().filename().string().rfind("offlinesynk_", 0) == 0) logs.push_back(vandrel::test::ReadFile(e.path()));
    EXPECT_EQ(logs, std::vector<std::string>{"\xD6verf\xF6r: WZ123456\r\n\xD6verf\xF6ring lyckades\r\n\r\n"});
    // No value may still wait for upload after the run.
    EXPECT_EQ(shop.Number("Select Count(*) from BlankettVarde where Central = 0"), 0);

    // Then the fetched object, ticked and posted back; its copy is gone.
    const std::string second = vandrel::test::ReadFile((central / "posted" / "post-2.txt").string());
    // post-2 is the second upload, after the pending item; in the header the third field has
    // turned from 812 into 0 and the code after the frame number from CD into AB.
    EXPECT_EQ(second.rfind("SO\x02" "CITY 2.0\x02" "0\x02TR-20\x02WT200200\x02" "AB\x02", 0), 0u) << second;
    const std::string item = "I\x02M\xE5nad 1\x02Kontroll av lufttryck\x02";
    const auto ticked = second.find(item);
    ASSERT_NE(ticked, std::string::npos) << second;
    // After the item text, the next separator is followed by J and two empty fields: ticked, with
    // no note.
    EXPECT_EQ(second.substr(second.find('\x02', ticked + item.size()), 4), "\x02J\x02\x02") << "ticked, no note";
    // The fetched object's local rows, kept under the negated number, are removed after posting.
    EXPECT_EQ(shop.Number("Select Count(*) from BlankettVarde where LopNr_KonfektyrUnik = -812"), 0);
}

// A search text the central service does not know: the touch text input dialog asks for the
// article number, and the object found by it is shown.
TEST_F(CentralEndToEnd, UnknownSearchAsksForTheArticleNumberWithTheTouchDialog) {
    // Makes an unknown search show the F_TxtInmatning prompt; the prompt is uninstalled after the
    // run.
    InstallArticleNumberPrompt();
    // A header-only object is enough here, since the test checks only the window caption.
    vandrel::test::WriteFile((central / "objects" / "WT200200.txt").string(),
                             "SO\x02" "CITY 2.0\x02" "812\x02TR-20\x02WT200200\x02" "CD\r\n");
    std::string asked;
    auto watching = std::make_shared<bool>(true);
    // Answers the prompt with the frame number the fake service knows, typing into ed_Text and
    // clicking OK.
    WhileModal([&](QWidget* modal) {
        if (modal->objectName() == "F_TxtInmatning") {
            asked = modal->windowTitle().toStdString();
            modal->findChild<QLineEdit*>("ed_Text")->setText("WT200200");
            QTest::mouseClick(modal->findChild<QPushButton*>("bu_OK"), Qt::LeftButton);
        } else if (auto* w = qobject_cast<TF_Blankett*>(modal)) {
            caption = w->windowTitle().toStdString();
            w->close();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.push_back(box->text().toStdString());
            box->accept();
        }
        return true;
    }, watching);
    api::ServiceBook(HostContext{0, shop.session}, "L3", "unknown frame", "", "AB", kFull, "");
    *watching = false;
    SetArticleNumberPrompt(nullptr);
    // The prompt title is compared as UTF-8 bytes.
    EXPECT_EQ(asked, "Kunde inte hitta n\xC3\xA5got serviceschema, v\xC3\xA4nligen ange artikelnr");
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(caption, "Serviceschema online. Version 3.6");
}

TEST_F(CentralEndToEnd, MissingComponentIsToldInABox) {
    // A component folder that does not exist ends the flow with a single box; user is null since
    // no service book window is expected.
    ServiceBook("WT200200", fake.file("nowhere"), nullptr);
    EXPECT_EQ(messages, std::vector<std::string>{"Missing SorvikRest.dll!"});
}

}  // namespace
}  // namespace vandrel::servicebook
