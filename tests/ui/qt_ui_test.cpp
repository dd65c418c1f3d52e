// The windows, offscreen: the export window as the user sees it, its progress caption, and
// the message boxes and questions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "common/errors.h"
#include "api/routines.h"
#include "api/vandrel_api.h"
#include "host/export_window.h"
#include "support/test_support.h"
#include "ui/console_ui.h"
#include "ui/qt/qt_ui.h"

// Under the leak checker: fontconfig keeps its cache for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace vandrel::ui {
namespace {

// Acts on the next modal dialog as soon as it is up.
void OnNextModal(std::function<void(QWidget*)> act) {
    // A zero-delay timer fires once an event loop runs, which here is the loop of the modal dialog
    // opened by the call under test, so OnNextModal must be called before that call.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

TEST(QtUiTest, ExportWindowShowsItsTextsAndTheProgressCaption) {
    QtUi ui;
    {
        // The export window lives as long as this TF_Vandrel, and leaving the block destroys it,
        // which the checks after the block rely on.
        TF_Vandrel window(ui, true);
        QWidget* w = ui.ExportWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        // The window has a fixed size of 437 by 126 and no title, and the info panel fills it
        // exactly.
        EXPECT_EQ(w->size(), QSize(437, 126));
        EXPECT_TRUE(w->windowTitle().isEmpty());

        auto* panel = w->findChild<QLabel*>("pa_Info");
        auto* label = w->findChild<QLabel*>("Label1");
        auto* bar = w->findChild<QProgressBar*>("pb_Pos");
        ASSERT_TRUE(panel && label && bar);
        EXPECT_EQ(panel->text(), "Exporting data");
        EXPECT_EQ(panel->geometry(), QRect(0, 0, 437, 126));
        EXPECT_EQ(panel->font().family(), "Arial");
        EXPECT_EQ(panel->font().pixelSize(), 16);
        EXPECT_TRUE(panel->font().bold());
        EXPECT_EQ(panel->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
        EXPECT_EQ(panel->lineWidth(), 2);
        EXPECT_TRUE(panel->alignment() & Qt::AlignHCenter);
        EXPECT_EQ(label->text(), "Please wait");
        EXPECT_EQ(label->geometry(), QRect(8, 64, 409, 19));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_EQ(label->font().family(), "Arial");
        EXPECT_EQ(label->font().pixelSize(), 16);
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Centred on the screen (give or take the few pixels of a window frame).
        EXPECT_NEAR(w->frameGeometry().center().x(), screen.center().x(), 4);
        EXPECT_NEAR(w->frameGeometry().center().y(), screen.center().y(), 4);
        // The progress bar exists with a range of 0 to 100 but stays hidden, so progress shows
        // only as the panel's caption.
        EXPECT_TRUE(bar->isHidden());
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 100);

        window.ShowProgress("Exporting item data: 1/1");
        EXPECT_EQ(panel->text(), "Exporting item data: 1/1");
        window.ShowProgress("R\xE4knar \x80");  // Windows-1252 in, the same characters shown
        EXPECT_EQ(panel->text(), QString::fromUtf8("Räknar €"));
        // Showing progress changes only the panel, and the red label keeps its text.
        EXPECT_EQ(label->text(), "Please wait");
        EXPECT_TRUE(ui.ExportWindowExists());
    }
    EXPECT_FALSE(ui.ExportWindowExists());
    EXPECT_EQ(ui.ExportWindow(), nullptr);
}

// The frame with the real windows: shown while the routine runs, gone afterwards, also when
// the routine raises.
TEST(QtUiTest, EntryPointShowsTheExportWindowAndFreesItOnAnError) {
    // The Ui is shared because SetCurrentUi keeps it, and the entry point opens its export window
    // through that current Ui.
    auto ui = std::make_shared<QtUi>();
    SetCurrentUi(ui);
    test::TempDir dir;
    // A fresh SQLite database in a temporary directory gives the host context a real session.
    const HostContext host{0, db::Session::Open("sqlite:" + dir.file("shop.db"))};
    QString shownCaption;
    bool visible = false;
    // The routine is swapped for one that records whether the window is up and what the panel
    // shows, then raises the way a failing query would.
    api::EntryRoutines().exportItems = [&](TF_Vandrel& window, api::Text, api::Text, api::Text) {
        visible = ui->ExportWindow() && ui->ExportWindow()->isVisible();
        window.ShowProgress("Exporting item data: 1/1");
        shownCaption = ui->ExportWindow()->findChild<QLabel*>("pa_Info")->text();
        throw DatabaseError("Invalid column name 'Pris'");
    };
    // The error passes out of ExportItems unchanged, after the window has been freed.
    EXPECT_THROW(api::ExportItems(host, "", "ITEMS", dir.file("items.txt")), DatabaseError);
    // Restoring the built routines and clearing the current Ui keep this stub away from later
    // tests.
    api::EntryRoutines() = api::BuiltRoutines();
    SetCurrentUi(nullptr);

    EXPECT_TRUE(visible);
    EXPECT_EQ(shownCaption, "Exporting item data: 1/1");
    EXPECT_FALSE(ui->ExportWindowExists());
    // No top-level widget named F_Vandrel survives, so the window is deleted on the error, not
    // just hidden.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "F_Vandrel");
}

TEST(QtUiTest, HiddenExportWindowLendsItselfWithoutShowing) {
    QtUi ui;
    TF_Vandrel window(ui, false);
    ASSERT_NE(ui.ExportWindow(), nullptr);
    EXPECT_FALSE(ui.ExportWindow()->isVisible());
}

TEST(QtUiTest, MessageBoxesHaveTheirKindTextAndOneOkButton) {
    QtUi ui;
    TF_Vandrel window(ui, true);
    // Each kind of message maps to the QMessageBox icon expected for it, and Plain has none.
    const struct {
        MessageKind kind;
        QMessageBox::Icon icon;
    } kinds[] = {{MessageKind::Warning, QMessageBox::Warning},
                 {MessageKind::Error, QMessageBox::Critical},
                 {MessageKind::Information, QMessageBox::Information},
                 {MessageKind::Plain, QMessageBox::NoIcon}};
    for (const auto& k : kinds) {
        bool seen = false;
        // This is set before ShowMessage, which blocks in the box's own event loop until OK is
        // clicked.
        OnNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->icon(), k.icon);
            // The byte string given to ShowMessage must appear as Unicode text, so the box
            // converts it.
            EXPECT_EQ(box->text(), QString::fromUtf8("Filen saknas: å"));
            EXPECT_EQ(box->buttons().size(), 1);
            // The box is parented to the export window, so it sits over it.
            EXPECT_EQ(box->parentWidget(), ui.ExportWindow());
            box->button(QMessageBox::Ok)->click();
        });
        window.ShowMessage(k.kind, "Filen saknas: \xE5");
        // The seen flag makes the test fail if the box never came up.
        EXPECT_TRUE(seen);
    }
}

// A host window of this process (the offscreen platform has no foreign windows to test
// the other case with).
TEST(QtUiTest, TheHostWindowOwnsTheExportWindowAndTheBoxesOfAHiddenOne) {
    QtUi ui;  // makes the application object
    QWidget hostWindow;
    hostWindow.show();
    // winId gives the host widget a native handle, which is passed as a plain integer, the way a
    // host window from outside would be.
    ui.SetOwnerWindow(static_cast<std::uintptr_t>(hostWindow.winId()));
    EXPECT_EQ(ui.OwnerWindow(), static_cast<std::uintptr_t>(hostWindow.winId()));
    {
        TF_Vandrel shown(ui, true);
        // The export window takes the host window as its parent yet stays a top-level window of
        // its own.
        EXPECT_EQ(ui.ExportWindow()->parentWidget(), &hostWindow);
        EXPECT_TRUE(ui.ExportWindow()->isWindow());
    }
    // While the export window is hidden, the message box goes to the host window instead.
    TF_Vandrel hidden(ui, false);
    QWidget* owner = nullptr;
    OnNextModal([&](QWidget* modal) {
        owner = modal->parentWidget();
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
    });
    hidden.ShowMessage(MessageKind::Information, "Klart");
    EXPECT_EQ(owner, &hostWindow);
    // Zero clears the owner window again.
    ui.SetOwnerWindow(0);
    EXPECT_EQ(ui.OwnerWindow(), 0u);
}

TEST(QtUiTest, AskReturnsTheAnswerOrNothingWhenCancelled) {
    QtUi ui;
    OnNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelText(), QString::fromUtf8("Från datum"));
        // The initial answer fills the field, and the prompt's single-byte text is shown
        // converted.
        EXPECT_EQ(dialog->textValue(), "2024-01-01");
        dialog->setTextValue(QString::fromUtf8("2024-02-01 ö"));
        dialog->accept();
    });
    // What is typed comes back converted to the single-byte form, the reverse of the prompt's
    // conversion.
    EXPECT_EQ(ui.Ask({"Datum", "Fr\xE5n datum", "2024-01-01"}), std::optional<std::string>("2024-02-01 \xF6"));

    OnNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    // Rejecting the dialog yields nullopt, not an empty string.
    EXPECT_EQ(ui.Ask({"Datum", "Till datum", ""}), std::nullopt);
}

// The Qt Ui asks with the touch input dialog of the tills (its own tests are in
// tests/dialogs): what is typed comes back field by field, nothing after cancel.
TEST(QtUiTest, InputDialogIsTheTouchInputDialog) {
    QtUi ui;
    // There are three fields: a from date of size 10, an until date preset to 2024-01-31, and a
    // check field Med of type C preset to J.
    const std::string spec = "Fr\xE5n datum\x01R\x01" "10\x01\x02Until date\x01R\x01" "10\x01" "2024-01-31\x02Med\x01" "C\x01" "1\x01J";
    OnNextModal([](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), "F_InmDlg");
        EXPECT_EQ(modal->windowTitle(), "Enter date");
        EXPECT_NE(modal->findChild<QWidget*>("pa_Period"), nullptr);  // two dates: a period
        // Only the line edits placed directly on the dialog count, giving one per date field.
        const auto entries = modal->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
        const auto boxes = modal->findChildren<QCheckBox*>();
        ASSERT_EQ(entries.size(), 2);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(entries[0]->maxLength(), 10);
        EXPECT_EQ(entries[1]->text(), "2024-01-31");
        // The initial value J leaves the box checked.
        EXPECT_TRUE(boxes[0]->isChecked());
        entries[0]->setText("20240101");
        boxes[0]->setChecked(false);
        modal->findChild<QPushButton*>("bu_OK")->click();
    });
    // The date typed as 20240101 comes back as 2024-01-01 and the cleared box as N, each value
    // ending in \x02.
    EXPECT_EQ(ui.InputDialog("Enter date", spec), "2024-01-01\x02" "2024-01-31\x02N\x02");

    OnNextModal([](QWidget* modal) {
        modal->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly).front()->setText("2024-01-01");
        // Cancelling discards what was typed, and the result is the empty string.
        modal->findChild<QPushButton*>("bu_Avbryt")->click();
    });
    EXPECT_EQ(ui.InputDialog("Enter date", spec), "");
}

TEST(QtUiTest, ChoiceOfUi) {
    // The choice is global state, so the test sets Automatic again at its end for the tests that
    // follow.
    SetUiChoice(UiChoice::Console);
    EXPECT_NE(dynamic_cast<ConsoleUi*>(MakeQtOrConsoleUi().get()), nullptr);
    SetUiChoice(UiChoice::Automatic);  // QT_QPA_PLATFORM is set for the tests
    EXPECT_NE(dynamic_cast<QtUi*>(MakeQtOrConsoleUi().get()), nullptr);
    SetUiChoice(UiChoice::Windows);
    EXPECT_NE(dynamic_cast<QtUi*>(MakeQtOrConsoleUi().get()), nullptr);
    SetUiChoice(UiChoice::Automatic);
}

// A display named but not there (a stale DISPLAY after ssh) is no display: Qt would end the
// process trying to reach it.
TEST(QtUiTest, ADisplayThatCannotBeReachedIsNoDisplay) {
    // QT_QPA_PLATFORM and DISPLAY are saved here and put back at the end, since all tests share
    // one process.
    const std::string platform = std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display ? display : "";
    ::setenv("DISPLAY", ":4093", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    // Both the default platform and an explicit xcb would try to reach the display, so both are
    // tried.
    for (const char* qpa : {"", "xcb"}) {
        if (*qpa)
            ::setenv("QT_QPA_PLATFORM", qpa, 1);
        else
            ::unsetenv("QT_QPA_PLATFORM");
        // DisplayAvailable must answer no instead of letting Qt try to reach the display.
        EXPECT_FALSE(DisplayAvailable()) << qpa;
        SetUiChoice(UiChoice::Automatic);
        // Automatic then falls back to the console Ui, while an explicit Windows choice raises
        // Error.
        EXPECT_NE(dynamic_cast<ConsoleUi*>(MakeQtOrConsoleUi().get()), nullptr) << qpa;
        SetUiChoice(UiChoice::Windows);
        EXPECT_THROW(MakeQtOrConsoleUi(), Error) << qpa;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The offscreen platform needs no display, so it counts as available even while DISPLAY cannot
    // be reached.
    EXPECT_TRUE(DisplayAvailable());
    SetUiChoice(UiChoice::Automatic);
    ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    if (display)
        ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

}  // namespace
}  // namespace vandrel::ui
