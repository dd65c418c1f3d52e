// The text input dialog through its real widgets, offscreen: the on-screen keyboard and the
// keypad type into the focused entry, Enter confirms, cancel keeps a condiment, the masking
// word, the auto-close timer, big-text mode and the keyed choice list.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <string>

#include "dialog_driver.h"
#include "dialogs/text_input_dialog.h"
#include "dialogs/touch_keyboard.h"

namespace vandrel::dialogs {
namespace {

using test::Child;
using test::Click;
using test::Settle;
using test::WhenModal;

// Holds one call's arguments with the defaults most tests want, so a test sets only the fields it
// checks; Run reads value back after the dialog closes, so the result is whatever the dialog left
// there.
struct Call {
    std::string caption = "Text";
    std::string value;
    int maxLength = 0;
    std::string choices, keyedChoices, label = "Skriv";
    bool clearOnCancel = true, password = false, centre = false, bigText = false;
    int autoCloseMs = 0;

    // Blocks until the dialog closes, which is why every test registers its WhenModal handler
    // before calling Run; that handler is what drives and closes the dialog.
    std::string Run() {
        TextInputDialog(caption, value, maxLength, choices, keyedChoices, label, clearOnCancel, password, centre,
                        bigText, autoCloseMs);
        return value;
    }
};

// Clicks on-screen keys by index with the mouse, then settles once so the typed text has reached
// the entry before the caller checks it; the ASSERT_TRUE returns only from this helper, not from
// the test.
void ClickKeys(QWidget* dialog, std::initializer_list<int> indexes) {
    auto* keyboard = dialog->findChild<OnScreenKeyboard*>();
    ASSERT_TRUE(keyboard);
    for (int i : indexes) QTest::mouseClick(keyboard->Key(i), Qt::LeftButton);
    Settle();
}

class TextInputDialogTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureApplication(); }
};

TEST_F(TextInputDialogTest, LayoutAndTexts) {
    WhenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->size(), QSize(820, 376));
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Kundnamn"));
        auto* label = Child<QLabel>(dialog, "la_Text");
        EXPECT_EQ(label->text(), QString::fromUtf8("Namn på kunden"));
        EXPECT_EQ(label->font().pixelSize(), 24);
        auto* entry = Child<QLineEdit>(dialog, "ed_Text");
        EXPECT_EQ(entry->geometry(), QRect(2, 40, 598, 40));
        EXPECT_EQ(entry->text(), "Ada");
        EXPECT_EQ(entry->maxLength(), 12);
        auto* keyboard = dialog->findChild<OnScreenKeyboard*>();
        ASSERT_TRUE(keyboard);
        EXPECT_EQ(keyboard->size(), QSize(601, 244));
        EXPECT_EQ(keyboard->Key(OnScreenKeyboard::kEnterKey)->text(), "Enter");
        EXPECT_EQ(keyboard->Key(0)->text(), "^");
        EXPECT_EQ(keyboard->Key(24)->text(), QString::fromUtf8("Å"));
        EXPECT_EQ(Child<QWidget>(dialog, "pa_Knappar")->geometry(), QRect(601, 0, 219, 376));
        EXPECT_EQ(Child<QPushButton>(dialog, "bu_Key_1")->geometry(), QRect(6, 40, 65, 65));
        EXPECT_EQ(Child<QPushButton>(dialog, "bu_OK")->size(), QSize(116, 37));
        // Cancelling with clearOnCancel off keeps the passed value, so Run still returns "Ada".
        Click(dialog, "bu_Avbryt");
    });
    Call call;
    call.caption = "Kundnamn";
    call.label = "Namn p\xE5 kunden";
    call.value = "Ada";
    call.maxLength = 12;
    call.clearOnCancel = false;
    EXPECT_EQ(call.Run(), "Ada");
}

TEST_F(TextInputDialogTest, OnScreenKeyboardTypesIntoTheFocusedEntryAndEnterConfirms) {
    WhenModal([](QWidget* dialog) {
        auto* entry = Child<QLineEdit>(dialog, "ed_Text");
        EXPECT_TRUE(entry->hasFocus());
        // Shift, H, e, j, the space bar, 2 shifted to a quote, Backspace, the keypad's 4 and 2.
        ClickKeys(dialog, {40, 33, 16, 34, 55, 40, 2, 12});
        EXPECT_TRUE(entry->hasFocus());  // the keys never take it
        // The second Shift turns 2 into a quote, which Backspace then removes, so only the space
        // from the space bar is left after "Hej".
        EXPECT_EQ(entry->text(), "Hej ");
        // The keypad buttons sit in the side panel, outside the keyboard widget, yet still type
        // into the focused entry.
        Click(dialog, "bu_Key_4");
        Click(dialog, "bu_Key_2");
        EXPECT_EQ(entry->text(), "Hej 42");
        ClickKeys(dialog, {OnScreenKeyboard::kEnterKey});
    });
    Call call;
    EXPECT_EQ(call.Run(), "Hej 42");
}

// Escape cancels; with clearOnCancel the entry is emptied unless it holds the upper-case KONDIMENT
// text, and the lower-case spelling is emptied, so the check is case-sensitive; with clearOnCancel
// off any text is kept.
TEST_F(TextInputDialogTest, CancelEmptiesTheEntryUnlessItHoldsACondiment) {
    const struct {
        const char* typed;
        bool clearOnCancel;
        const char* result;
    } cases[] = {
        {"KONDIMENT 2", true, "KONDIMENT 2"},
        {"kondiment 2", true, ""},
        {"Ketchup", true, ""},
        {"Ketchup", false, "Ketchup"},
    };
    for (const auto& c : cases) {
        WhenModal([&](QWidget* dialog) {
            QTest::keyClicks(Child<QLineEdit>(dialog, "ed_Text"), c.typed);
            QTest::keyClick(Child<QLineEdit>(dialog, "ed_Text"), Qt::Key_Escape);
        });
        Call call;
        call.clearOnCancel = c.clearOnCancel;
        EXPECT_EQ(call.Run(), c.result) << c.typed;
    }
}

TEST_F(TextInputDialogTest, MaskingWordHidesTheEntry) {
    WhenModal([](QWidget* dialog) {
        auto* entry = Child<QLineEdit>(dialog, "ed_Text");
        QTest::keyClicks(entry, "xUlMar");
        // After the first six characters the echo is still normal; only once the rest is typed
        // does the entry switch to password echo.
        EXPECT_EQ(entry->echoMode(), QLineEdit::Normal);
        QTest::keyClicks(entry, "AB99");
        EXPECT_EQ(entry->echoMode(), QLineEdit::Password);
        // The switch leaves the cursor at the end of the text, so later keys still append.
        EXPECT_EQ(entry->cursorPosition(), entry->text().size());
        QTest::keyClick(entry, Qt::Key_Return);
    });
    Call call;
    EXPECT_EQ(call.Run(), "xUlMarAB99");
}

// The handler does nothing, so the dialog closes itself after 1500 ms as a cancel, and because
// clearOnCancel defaults to true the passed "Hej" is dropped.
TEST_F(TextInputDialogTest, AutoCloseCancelsAnUntouchedDialog) {
    bool seen = false;
    WhenModal([&](QWidget*) { seen = true; });
    Call call;
    call.value = "Hej";
    call.autoCloseMs = 1500;
    EXPECT_EQ(call.Run(), "");
    EXPECT_TRUE(seen);
}

TEST_F(TextInputDialogTest, BigTextModeKeepsEnterInTheBoxAndTheKeyboardsEnterConfirms) {
    WhenModal([](QWidget* dialog) {
        auto* box = Child<QPlainTextEdit>(dialog, "mo_BigText");
        ASSERT_TRUE(box->isVisible());
        EXPECT_FALSE(Child<QLineEdit>(dialog, "ed_Text")->isVisible());
        EXPECT_EQ(dialog->height(), 376 + (40 + 169 - 91));
        EXPECT_TRUE(box->toPlainText().isEmpty());  // the value is not shown
        QTest::keyClicks(box, "Rad 1");
        // In big-text mode Return adds a line break instead of confirming, which is why the dialog
        // is still visible afterwards and only the keyboard's Enter ends it.
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, "Rad 2 med 'citat'");
        EXPECT_TRUE(dialog->isVisible());
        ClickKeys(dialog, {OnScreenKeyboard::kEnterKey});
    });
    Call call;
    call.value = "inte visad";
    call.bigText = true;
    // The break comes back as CR LF and the apostrophes are removed, the same cleaning typed text
    // gets; the passed value is replaced, not appended to.
    EXPECT_EQ(call.Run(), "Rad 1\r\nRad 2 med citat");
}

TEST_F(TextInputDialogTest, KeyedChoiceIsReadOnlyAndCarriesItsKey) {
    WhenModal([](QWidget* dialog) {
        auto* entry = Child<QLineEdit>(dialog, "ed_Text");
        auto* list = Child<QListWidget>(dialog, "lb_DropDown");
        ASSERT_EQ(list->count(), 2);  // the entry without a key is left out
        EXPECT_FALSE(list->isVisible());
        auto* dropDown = entry->findChild<QAction*>("DropDownButton");
        ASSERT_TRUE(dropDown);
        dropDown->trigger();
        EXPECT_TRUE(list->isVisible());
        QListWidgetItem* item = list->item(1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        Settle();
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(entry->text(), "O'Hara cykel");
        // Picking a keyed item locks the entry and marks it with a non-white background, so the
        // typed x below changes nothing.
        EXPECT_TRUE(entry->isReadOnly());
        EXPECT_NE(entry->palette().color(QPalette::Base), QColor(Qt::white));
        QTest::keyClicks(entry, "x");
        EXPECT_EQ(entry->text(), "O'Hara cykel");
        QTest::keyClick(entry, Qt::Key_Return);
    });
    Call call;
    // Parts are split on ';'; in each, the key stands before the 0x02 byte and the text after it,
    // giving two items, Damcykel and O'Hara cykel.
    call.keyedChoices = "17\x02" "Damcykel;\x02" "Utan nyckel;2'3\x02" "O'Hara cykel;rest";
    // The chosen text and its key are cleaned like typed text.
    EXPECT_EQ(call.Run(), "OHara cykel\x02" "23");
}

// Of the four parts of "Ja;;Nej;ignorerad", only Ja and Nej become items; a plain pick copies its
// text and leaves the entry editable, so the "!" is appended.
TEST_F(TextInputDialogTest, PlainChoicesFillTheEntry) {
    WhenModal([](QWidget* dialog) {
        auto* list = Child<QListWidget>(dialog, "lb_DropDown");
        ASSERT_EQ(list->count(), 2);
        // Shown directly instead of through the drop-down action the keyed test uses.
        list->show();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        Settle();
        auto* entry = Child<QLineEdit>(dialog, "ed_Text");
        EXPECT_FALSE(entry->isReadOnly());
        QTest::keyClicks(entry, "!");
        QTest::keyClick(entry, Qt::Key_Return);
    });
    Call call;
    call.choices = "Ja;;Nej;ignorerad";
    EXPECT_EQ(call.Run(), "Ja!");
}

}  // namespace
}  // namespace vandrel::dialogs
