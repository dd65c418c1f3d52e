// The service book window offscreen: a local item opened, ticked, a note typed, the interval
// changed, saved and seen again; the PDF printout; and RegistreraSchema end to end against
// the schedule server stand-in (HTTPS on loopback) and the copy tool stand-in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "api/vandrel_api.h"
#include "common/codec.h"
#include "common/errors.h"
#include "servicebook/schedule_store.h"
#include "servicebook/qt/blankett_window.h"
#include "servicebook/qt/printout.h"
#include "servicebook/qt/ulmar_combo_box.h"
#include "servicebook_fixture.h"
#include "ui/console_ui.h"
#include "ui/qt/qt_ui.h"
#include "while_modal.h"

// Under the leak checker: fontconfig keeps its cache for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace vandrel::servicebook {
namespace {

using test::WhileModal;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

template <typename T>
T* Child(QWidget& w, const char* name) {
    T* child = w.findChild<T*>(QString::fromLatin1(name));
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions can only be used in
    // functions that return void; a missing child is reported by name and the caller gets null.
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Each test starts from the service tables, the standard schedule imported and empty values made
// for the city bike, so a freshly opened window shows every item unticked.
class BlankettWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallBlankettWindow();
        EnsureServiceTables(window);
        // An empty file path with the standard schedule's name imports that schedule; the tests
        // below see it as "SERVICESCHEMA 1.0" with four intervals.
        ASSERT_TRUE(ImportSchedule(window, "", kStandardScheduleName));
        ASSERT_TRUE(CreateEmptyValues(window, kStandardScheduleName, test::kCityBike));
    }
    // Opens a window without a parent on the given local item. It is signed "AB" so its saved rows
    // can be found by Sign later, and it is shown non-modally so the test can keep driving it; the
    // caller owns it.
    std::unique_ptr<TF_Blankett> Open(ObjectKey key = test::kCityBike) {
        auto w = std::make_unique<TF_Blankett>(window, nullptr);
        w->SetSign("AB");
        w->ShowLocal(key);
        w->show();
        return w;
    }
    // Declaration order matters: the window holds the QtUi, which must exist before the window is
    // made and outlives it because members are destroyed in reverse order.
    test::Shop shop{"sqlite"};
    ui::QtUi qt;
    TF_Vandrel window{qt, false};
};

TEST_F(BlankettWindowTest, TickTypeChangeIntervalSaveAndSeeAgain) {
    auto w = Open();
    auto* grid = Child<QTableWidget>(*w, "sg_Schema");
    auto* combo = Child<TUlmarComboBox>(*w, "co_Intervall");
    auto* status = Child<QLabel>(*w, "la_ServiceSchema");
    EXPECT_EQ(Child<QLineEdit>(*w, "ed_Blankett")->text(), "SERVICESCHEMA 1.0");
    EXPECT_EQ(Child<QLabel>(*w, "la_CykelBeskrivning")->text(), "Elcykel Zodaru City 7");
    // Four intervals, and the combo keeps one key per caption in ItemsID, so the two counts must
    // match.
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(1), Q("Månad 12, Laddn 100, Mil 500"));
    EXPECT_EQ(combo->ItemsID.size(), 4);
    ASSERT_EQ(grid->rowCount(), 14);
    EXPECT_EQ(grid->item(0, 0)->text(), "Kontroll av lufttryck");
    // Only row 1 is checked for its grey background here.
    EXPECT_EQ(grid->item(1, 0)->background().color(), QColor(219, 219, 219));
    // The status counts unticked rows: all 14 are open at first, and the text is drawn in red
    // while any remains.
    EXPECT_EQ(status->text(), "SERVICESCHEMA EJ OK, 14 PUNKTER KVAR");
    EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Loading the values does not count as a change.
    EXPECT_FALSE(w->Changed());

    // Tick the first row with the mouse.
    auto* box = qobject_cast<QCheckBox*>(grid->cellWidget(0, 1));
    ASSERT_NE(box, nullptr);
    // A real mouse click, so the tick goes through the box's own signal and not through a direct
    // setChecked.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    // The item under the box mirrors the tick as "J", which is the value that gets saved.
    EXPECT_EQ(grid->item(0, 1)->text(), "J");
    // 14 open rows minus the one ticked leaves 13.
    EXPECT_EQ(status->text(), "SERVICESCHEMA EJ OK, 13 PUNKTER KVAR");
    EXPECT_TRUE(w->Changed());

    // Keys on the item text do nothing; a note takes at most 50 characters, apostrophes too.
    grid->setFocus();
    grid->setCurrentCell(1, 0);
    // The item text column is read-only: keys typed there leave it as it was.
    QTest::keyClicks(grid, "xyz");
    EXPECT_EQ(grid->item(1, 0)->text(), Q("Kontroll och åtdragning av eventuella lösa skruvar"));
    grid->setCurrentCell(0, 2);
    // Typing a letter on the note cell opens its editor, and the letter becomes the editor's first
    // character.
    QTest::keyClick(grid, 'K');
    QWidget* editor = grid->indexWidget(grid->currentIndex());
    ASSERT_NE(editor, nullptr);
    // "K" plus these 19 characters and 40 dots makes 60 characters. The editor cuts at 50, keeping
    // "Kundens 'nya' ventil" (20) and 30 dots, as checked below.
    QTest::keyClicks(editor, "undens 'nya' ventil" + QString(40, QLatin1Char('.')));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();   // the editor hands its text over after the key
    EXPECT_EQ(grid->item(0, 2)->text(), "Kundens 'nya' ventil" + QString(30, QLatin1Char('.')));

    // Another interval: the one left is saved first.
    combo->setCurrentIndex(3);
    QApplication::processEvents();   // the new rows' tick boxes are laid over their cells
    EXPECT_EQ(grid->rowCount(), 27);
    // Only one row is ticked at this point, so Varde1 = 'J' finds the noted row, whose apostrophes
    // were stored as typed.
    EXPECT_EQ(shop.Text("Select Varde2 from BlankettVarde where Varde1 = 'J'"),
              "Kundens 'nya' ventil" + std::string(30, '.'));
    EXPECT_EQ(shop.Number("Select Count(*) from BlankettVarde where Sign = 'AB' and Central = 0"), 14);
    // Row 5 of the 27-row interval gets a tick of its own.
    QTest::mouseClick(qobject_cast<QCheckBox*>(grid->cellWidget(5, 1)), Qt::LeftButton);
    EXPECT_EQ(grid->item(5, 1)->text(), "J");
    QTest::mouseClick(Child<QPushButton>(*w, "bu_Stang"), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    // Two ticks now: row 0 of the first interval and row 5 of the fourth.
    EXPECT_EQ(shop.Number("Select Count(*) from BlankettVarde where Varde1 = 'J'"), 2) << "closing saves";

    // Opened again: the values are there.
    auto again = Open();
    auto* grid2 = Child<QTableWidget>(*again, "sg_Schema");
    EXPECT_TRUE(qobject_cast<QCheckBox*>(grid2->cellWidget(0, 1))->isChecked());
    EXPECT_EQ(grid2->item(0, 2)->text(), "Kundens 'nya' ventil" + QString(30, QLatin1Char('.')));
    // la_Datum shows today's local date in year-month-day form.
    EXPECT_EQ(Child<QLabel>(*again, "la_Datum")->text().toStdString(), LocalTimeText("%Y-%m-%d"));
    // Row 5's tick belongs to interval 3, so it only shows after switching there.
    Child<TUlmarComboBox>(*again, "co_Intervall")->setCurrentIndex(3);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(grid2->cellWidget(5, 1))->isChecked());
    // Neither reading back nor switching intervals marks the window as changed.
    EXPECT_FALSE(again->Changed());
    again->close();
}

// A schedule whose second interval has no items still gives a window that opens and closes
// normally.
TEST_F(BlankettWindowTest, AnIntervalWithoutValuesShowsOneBlankRowAndCloses) {
    const std::string file = shop.ProgramDir() + "s.txt";
    // The file is written with CR LF line ends and imported under the name LITEN for the trekking
    // bike.
    vandrel::test::WriteFile(file, "Kort;;\r\nTom;;\r\n\r\n\r\nLiten\r\nPunkt;1\r\n");
    ASSERT_TRUE(ImportSchedule(window, file, "LITEN"));
    ASSERT_TRUE(CreateEmptyValues(window, "LITEN", test::kTrekkingBike));
    auto w = Open(test::kTrekkingBike);
    // The schedule caption is the description, two spaces and the name in parentheses.
    EXPECT_EQ(Child<QLineEdit>(*w, "ed_Blankett")->text(), "Liten  (LITEN)");
    Child<TUlmarComboBox>(*w, "co_Intervall")->setCurrentIndex(1);
    auto* grid = Child<QTableWidget>(*w, "sg_Schema");
    // With no items the grid keeps one placeholder row whose text is a single space, so the grid
    // is never empty.
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), " ");
    // Nothing left to tick counts as done, and the text is shown in green (0, 128, 0).
    EXPECT_EQ(Child<QLabel>(*w, "la_ServiceSchema")->text(), "SERVICESCHEMA OK");
    EXPECT_EQ(Child<QLabel>(*w, "la_ServiceSchema")->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    w->close();
    EXPECT_FALSE(w->isVisible()) << "the blank row does not stop the window from closing";
}

TEST_F(BlankettWindowTest, KeysInTheSelectorAreDroppedAndAFailedSaveKeepsTheWindowOpen) {
    auto w = Open();
    auto* combo = Child<TUlmarComboBox>(*w, "co_Intervall");
    // Letters and arrow keys in the selector do not move it off index 0.
    QTest::keyClicks(combo, "M");
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 0) << "the interval is chosen with the mouse";

    // Without the values table, the save that closing starts must fail.
    shop.Exec("Drop table BlankettVarde");
    QString warning;
    // The handler answers the first message box and keeps its text for the check below.
    WhileModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            warning = box->text();
            box->accept();
            return false;
        }
        return true;
    });
    // The first close tries to save, hits the missing table, shows the warning and stays open.
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible()) << "nothing typed is lost without a word";
    EXPECT_TRUE(warning.startsWith("The service schedule could not be saved")) << warning.toStdString();
    // A second close after the warning leaves without trying to save again.
    w->close();
    EXPECT_FALSE(w->isVisible()) << "closed again: left without saving";
}

TEST_F(BlankettWindowTest, PrintShowsThePreviewMaximized) {
    auto w = Open();
    bool maximized = false;
    QString title;
    WhileModal([&](QWidget* modal) {
        // The service book window itself is passed over. Only the dialog that Print opens is
        // looked at, and it is then closed so that Print returns.
        if (modal == w.get()) return true;
        maximized = modal->isMaximized();
        title = modal->metaObject()->className();
        modal->close();
        return false;
    });
    // Print blocks until the preview closes.
    w->Print();
    EXPECT_EQ(title, "QPrintPreviewDialog");
    EXPECT_TRUE(maximized);
    // The 14 rows of the current interval were written before the preview opened.
    EXPECT_EQ(shop.Number("Select Count(*) from BlankettVarde where Sign = 'AB'"), 14) << "saved before printing";
}

// A central object is shown from the data handed in, stored beforehand under the negative key -7.
TEST_F(BlankettWindowTest, CentralObjectIsShownFromWhatWasReceived) {
    TBlankettObject object;
    object.SchemaNamn = "ZODARU E-BIKE";
    object.VaruBeskrivning = "Elcykel Zodaru Tour";
    object.Ramnr = "WZ777";
    object.KundNamn = "Per Persson";
    TABlankettIntervall intervals{{0, 0, "Vecka 1", "", "", ""}};
    // One ticked value with a note and one open value, both in the same interval.
    TABlankettVarde values{{0, "J", "Klar", "CD", "2024-05-01", "Vecka 1", "Kontroll av lufttryck", "0"},
                           {0, "N", "", "CD", "2024-05-01", "Vecka 1", "Kedja", "1"}};
    ASSERT_TRUE(StoreServiceObject(window, object, intervals, values, -7));
    // Built on the stack and never shown; the widgets are filled by ShowCentral alone.
    TF_Blankett w(window, nullptr);
    // The history is empty; each property is printed into mo_ObjectData as name, colon, value.
    w.ShowCentral(-7, object, {}, {{"Fabrikat", "Zodaru"}});
    auto* grid = Child<QTableWidget>(w, "sg_Schema");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(grid->cellWidget(0, 1))->isChecked());
    EXPECT_EQ(grid->item(0, 2)->text(), "Klar");
    // One open row gives the singular form "PUNKT", where 14 gave "PUNKTER".
    EXPECT_EQ(Child<QLabel>(w, "la_ServiceSchema")->text(), "SERVICESCHEMA EJ OK, 1 PUNKT KVAR");
    EXPECT_TRUE(Child<QPlainTextEdit>(w, "mo_ObjectData")->toPlainText().endsWith("Fabrikat:Zodaru"));
    // The customer info names the owner from KundNamn, followed by a comma.
    EXPECT_TRUE(Child<QPlainTextEdit>(w, "mo_KundInfo")->toPlainText().contains(Q("Produktens ägare: Per Persson, ")));
}

TEST(UlmarComboBox, KeysRunBesideTheCaptions) {
    ui::QtUi qt;   // the application object
    TUlmarComboBox combo;
    // With no items the call finds nothing, and the selection stays at -1.
    combo.SetCheckedByItemID("2");
    EXPECT_EQ(combo.currentIndex(), -1) << "no keys yet";
    // Keys may repeat: two captions share "9".
    combo.AddItem("Månad 1-3", "7");
    combo.AddItem("Månad 12", "9");
    combo.AddItem("Månad 24", "9");
    combo.SetCheckedByItemID("9");
    // The search stops at the first entry holding the key, index 1, not index 2.
    EXPECT_EQ(combo.currentIndex(), 1) << "the first entry with the key";
    EXPECT_EQ(combo.SelectedID(), "9");
    // An empty or an unknown key leaves the current selection where it is.
    combo.SetCheckedByItemID("");
    EXPECT_EQ(combo.currentIndex(), 1);
    combo.SetCheckedByItemID("5");
    EXPECT_EQ(combo.currentIndex(), 1);
    // OnChangeCalled holds true after these selections.
    EXPECT_TRUE(combo.OnChangeCalled);
}

TEST(PrintoutPages, ManyItemsRunOntoMorePages) {
    ui::QtUi qt;
    vandrel::test::TempDir dir;
    PrintoutModel model;
    // 70 rows, with every second one flagged by the last field.
    for (int i = 0; i < 70; ++i) model.rows.push_back({"Punkt " + std::to_string(i), {}, "", i % 2 == 0});
    const QString path = QString::fromStdString(dir.file("many.pdf"));
    ASSERT_TRUE(SavePrintoutPdf(model, path));
    const std::string pdf = vandrel::test::ReadFile(path.toStdString());
    int pages = 0;
    // Each page object carries "/Type /Page", but the page tree root carries "/Type /Pages", which
    // shares that prefix. Matches whose 12 characters spell the plural are therefore not counted.
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    // 30 + 32 + 8 = 70 rows over three pages.
    EXPECT_EQ(pages, 3) << "30 rows on the first page, 32 on the next, the rest on the last";
    // A path inside a folder that does not exist makes the save return false.
    EXPECT_FALSE(SavePrintoutPdf(model, QString::fromStdString(dir.file("missing/x.pdf"))));
}

TEST_F(BlankettWindowTest, PdfIsWrittenToReportsAndOpened) {
    // The desktop's opener: a stand-in that notes what it was asked to open.
    const std::string bin = shop.dir.file("bin");
    // A shell script named xdg-open, made in a fresh folder, writes its first argument to a file
    // "opened" beside itself. owner_all makes it runnable, and putting its folder first on PATH
    // makes it the one that is found.
    std::filesystem::create_directories(bin);
    vandrel::test::WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n");
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH");
    setenv("PATH", (bin + ":" + path).c_str(), 1);

    auto w = Open();
    QTest::mouseClick(qobject_cast<QCheckBox*>(Child<QTableWidget>(*w, "sg_Schema")->cellWidget(0, 1)), Qt::LeftButton);
    // SavePdf saves the values, writes the file and returns its path, or an empty string when it
    // fails.
    const QString pdf = w->SavePdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(pdf.startsWith(QString::fromStdString(shop.ProgramDir() + "rapporter/")));
    // For this item the file name ends in _17.PDF, with an upper-case extension.
    EXPECT_TRUE(pdf.endsWith("_17.PDF"));
    EXPECT_EQ(vandrel::test::ReadFile(pdf.toStdString()).substr(0, 4), "%PDF");
    EXPECT_EQ(shop.Number("Select Count(*) from BlankettVarde where Varde1 = 'J'"), 1) << "saved before printing";
    // The opener runs outside the test, so its marker file is polled for up to 100 × 20 ms = 2
    // seconds.
    for (int i = 0; i < 100 && !std::filesystem::exists(bin + "/opened"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(vandrel::test::ReadFile(bin + "/opened"), pdf.toStdString());
    // PATH is put back so later code finds the system's own tools.
    setenv("PATH", path.c_str(), 1);

    // The reports folder cannot be made: a warning says so.
    std::filesystem::remove_all(shop.ProgramDir() + "rapporter");
    vandrel::test::WriteFile(shop.ProgramDir() + "rapporter", "a file in the way");
    QString warning;
    WhileModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            warning = box->text();
            box->accept();
            return false;
        }
        return true;
    });
    EXPECT_TRUE(w->SavePdf().isEmpty());
    EXPECT_TRUE(warning.startsWith("The PDF could not be saved")) << warning.toStdString();
    w->close();
}

// ---- RegistreraSchema end to end -------------------------------------------------------------

class Registration : public ::testing::Test {
protected:
    void SetUp() override {
        InstallBlankettWindow();
        qt = std::make_shared<ui::QtUi>();
        ui::SetCurrentUi(qt);
        test::WriteSettings(shop.ProgramDir(), server.Url(), test::ScheduleServerStandIn::TrustedCa());
    }
    // The current UI is cleared so no test leaves its QtUi installed.
    void TearDown() override { ui::SetCurrentUi(nullptr); }

    // Runs the entry point, answering its message boxes and noting what the window shows
    // before closing it.
    void Register(const std::string& key) {
        // The flag is shared with WhileModal and set to false once RegistreraSchema returns, so
        // the handler only acts on dialogs raised during this call.
        auto watching = std::make_shared<bool>(true);
        WhileModal([this](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // Every message box is noted and accepted, and the watch goes on because the
                // window may still follow.
                messages.push_back(box->text().toStdString());
                box->accept();
                return true;
            }
            // The window's caption, schedule, row and interval counts and maximized state are
            // recorded before it is closed, since they cannot be read once the call returns.
            if (auto* w = qobject_cast<TF_Blankett*>(modal)) {
                caption = w->windowTitle().toStdString();
                schedule = w->findChild<QLineEdit*>("ed_Blankett")->text().toStdString();
                rows = w->findChild<QTableWidget*>("sg_Schema")->rowCount();
                intervals = w->findChild<TUlmarComboBox*>("co_Intervall")->count();
                maximized = w->isMaximized();
                w->close();
                return false;
            }
            return true;
        }, watching);
        api::RegistreraSchema(HostContext{0, shop.session}, key, "AB");
        *watching = false;
    }

    test::Shop shop{"sqlite"};
    test::ScheduleServerStandIn server;
    std::shared_ptr<ui::QtUi> qt;
    std::vector<std::string> messages;
    std::string caption, schedule;
    // -1 and the empty texts stay when no window was shown, which the failure tests check.
    int rows = -1, intervals = -1;
    bool maximized = false;
};

TEST_F(Registration, StandardScheduleIsRegisteredAndShown) {
    Register("17");
    // Exactly one message: the component is missing, so registration runs locally.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Missing SorvikRest.dll, running in local mode!");
    EXPECT_EQ(caption, "Serviceschema offline. Version 3.6");
    EXPECT_EQ(schedule, "SERVICESCHEMA 1.0");
    EXPECT_EQ(intervals, 4);
    EXPECT_EQ(rows, 14);
    EXPECT_TRUE(maximized);
    // 93 values are made for item 17 across the whole schedule, not just the 14 of the first
    // interval.
    EXPECT_EQ(shop.Number("Select Count(*) from BlankettVarde where LopNr_KonfektyrUnik = 17"), 93);
    EXPECT_NE(server.Requests().find("\\\"itemNo\\\": \\\"EB100-S\\\""), std::string::npos) << "blanks removed";

    // The second time the values are there: no new schedule, no new values.
    Register("17");
    EXPECT_EQ(shop.Number("Select Count(*) from BlankettVarde"), 93);
    EXPECT_EQ(shop.Number("Select Count(*) from Blankett"), 1);
}

TEST_F(Registration, AnotherScheduleIsDownloadedAndShown) {
    test::InstallCopyTool(shop.ProgramDir(), test::CityScheduleFile());
    Register("18");
    EXPECT_EQ(schedule, "Stadscykel med navmotor  (CITY 2.0)");
    EXPECT_EQ(intervals, 3);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(shop.Number("Select Count(*) from BlankettVarde where LopNr_KonfektyrUnik = 18"), 6);
    // The copy tool's recorded arguments name the schedule file under scheman/.
    EXPECT_NE(vandrel::test::ReadFile(shop.ProgramDir() + "plugins/pscp/args.txt").find("scheman/city 2.0.txt\n"),
              std::string::npos);
}

TEST_F(Registration, AnUntrustedServerRegistersNothing) {
    test::WriteSettings(shop.ProgramDir(), server.Url(), test::ScheduleServerStandIn::OtherCa());
    Register("17");
    // Two messages: local mode first, then the failure naming the article.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Missing SorvikRest.dll, running in local mode!");
    EXPECT_NE(messages[1].find("No service schedule could be registered for article EB100-S"), std::string::npos);
    EXPECT_EQ(caption, "") << "no window";
    EXPECT_EQ(shop.Number("Select Count(*) from BlankettVarde"), 0);
}

TEST_F(Registration, UnknownItemEndsQuietlyAndABadKeyOrNoDisplayIsRefused) {
    // An item number the shop does not know gives no message and no window.
    Register("4711");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(caption, "");
    // A key that is not a plain number is refused with InputError.
    EXPECT_THROW(api::RegistreraSchema(HostContext{0, shop.session}, "17; Drop table Blankett", "AB"), InputError);

    // A console UI cannot show the window, so registration is refused. The values table is dropped
    // first to show that the refusal comes before any table is made.
    ui::SetCurrentUi(std::make_shared<ui::ConsoleUi>());
    shop.Exec("Drop table BlankettVarde");
    try {
        api::RegistreraSchema(HostContext{0, shop.session}, "17", "AB");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("needs a display"), std::string::npos) << e.what();
    }
    // The table is still missing afterwards.
    EXPECT_THROW(shop.Number("Select Count(*) from BlankettVarde"), DatabaseError) << "nothing was made";
}

}  // namespace
}  // namespace vandrel::servicebook
