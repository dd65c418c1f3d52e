// The input dialog through its real widgets, offscreen: the fields a specification builds,
// the period buttons on a chosen day, the date check on leaving an entry, the keypad, OK and
// cancel, and the calendar that writes back only on OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "common/dates.h"
#include "common/regional.h"
#include "dialog_driver.h"
#include "dialogs/input_dialog.h"

namespace vandrel::dialogs {
namespace {

using test::Child;
using test::Click;
using test::Settle;
using test::WhenModal;

// One field of a specification: label, type, size, initial value.
std::string Field(const std::string& label, const std::string& type, const std::string& size,
                  const std::string& initial = "") {
    // Each attribute is followed by kAttributeSeparator and the field is closed by
    // kFieldSeparator, so fields concatenate with + into a specification.
    return label + kAttributeSeparator + type + kAttributeSeparator + size + kAttributeSeparator + initial +
           kFieldSeparator;
}

// Two fields of type R together make the period that brings up the period panel, and several tests
// reuse this pair.
const std::string kPeriod = Field("From date", "R", "10") + Field("Until date", "R", "10");

// Only direct QLineEdit children are taken, and the tests treat index i as the i-th field of the
// specification.
std::vector<QLineEdit*> Entries(QWidget* dialog) {
    std::vector<QLineEdit*> entries;
    for (QLineEdit* e : dialog->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) entries.push_back(e);
    return entries;
}

class InputDialogTest : public ::testing::Test {
protected:
    // Regional settings are reset before each test, in addition to creating the application.
    void SetUp() override {
        test::EnsureApplication();
        ResetRegionalSettings();
    }
    void TearDown() override { SetToday(std::nullopt); }
};

TEST_F(InputDialogTest, TwoDateFieldsBringThePeriodPanelAndOneDoesNot) {
    bool shown = false;
    WhenModal([&](QWidget* dialog) {
        auto* period = Child<QWidget>(dialog, "pa_Period");
        ASSERT_TRUE(period);
        shown = period->isVisible();
        EXPECT_EQ(period->size(), QSize(181, 263));
        // The period panel sits flush against the dialog's right edge.
        EXPECT_EQ(period->x(), dialog->width() - 181);
        EXPECT_EQ(Child<QPushButton>(dialog, "bu_MandagIdag")->text(), QString::fromUtf8("Måndag-idag"));
        EXPECT_EQ(Child<QPushButton>(dialog, "bu_LordagSondag")->text(), QString::fromUtf8("Lördag-Söndag"));
        EXPECT_EQ(dialog->windowTitle(), "Period");
        Click(dialog, "bu_Avbryt");
    });
    // Cancelling makes InputDialog return the empty string.
    EXPECT_EQ(InputDialog("Period", kPeriod), "");
    EXPECT_TRUE(shown);

    WhenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->findChild<QWidget*>("pa_Period"), nullptr);
        // With a single date field there is no panel, and the dialog keeps its narrowest width and
        // fixed height.
        EXPECT_EQ(dialog->width(), 224);  // the narrowest field area
        EXPECT_EQ(dialog->height(), 425 + 30);
        Click(dialog, "bu_Avbryt");
    });
    EXPECT_EQ(InputDialog("Datum", Field("Date", "R", "10")), "");
}

// The period buttons on a chosen today: what lands in the two date entries.
TEST_F(InputDialogTest, PeriodButtonsFollowToday) {
    // Lördag-Söndag gives the weekend that is running or last finished: on a Sunday the current
    // one, on a Saturday the one before. Måndag-idag on a Monday reaches back a full week, and
    // förra månaden in January gives December of the previous year.
    const struct {
        const char* today;  // yyyy-mm-dd
        const char* button;
        const char* from;
        const char* until;
    } cases[] = {
        {"2025-06-18", "bu_LordagSondag", "2025-06-14", "2025-06-15"},  // a Wednesday
        {"2025-06-22", "bu_LordagSondag", "2025-06-21", "2025-06-22"},  // a Sunday
        {"2025-06-21", "bu_LordagSondag", "2025-06-14", "2025-06-15"},  // a Saturday
        {"2025-06-16", "bu_MandagIdag", "2025-06-09", "2025-06-16"},    // a Monday: a week back
        {"2025-06-18", "bu_MandagIdag", "2025-06-16", "2025-06-18"},
        {"2025-01-15", "bu_ForraManaden", "2024-12-01", "2024-12-31"},  // January: last December
        {"2024-03-10", "bu_ForraManaden", "2024-02-01", "2024-02-29"},
        {"2024-02-10", "bu_DennaManad", "2024-02-01", "2024-02-29"},
        {"2025-06-18", "bu_Idag", "2025-06-18", "2025-06-18"},
    };
    for (const auto& c : cases) {
        SetToday(CheckDate(c.today));
        WhenModal([&](QWidget* dialog) {
            // Only the January case checks that the previous-month button is labelled with that
            // month's name.
            if (std::string(c.button) == "bu_ForraManaden" && std::string(c.today) == "2025-01-15") {
                EXPECT_EQ(Child<QPushButton>(dialog, "bu_ForraManaden")->text(), "december");
            }
            Click(dialog, c.button);
            Click(dialog, "bu_OK");
        });
        // Every field's value in the result is followed by kFieldSeparator, the last one included.
        const std::string expected = std::string(c.from) + kFieldSeparator + c.until + kFieldSeparator;
        EXPECT_EQ(InputDialog("Period", kPeriod), expected) << c.today << " " << c.button;
    }
}

TEST_F(InputDialogTest, FiveAndEnterInADateEntryGivesTheFifthAndMovesOn) {
    SetToday(CheckDate("2025-06-18"));
    WhenModal([&](QWidget* dialog) {
        const auto entries = Entries(dialog);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_TRUE(entries[0]->hasFocus());
        // A bare "5" is completed with today's year and month, giving 2025-06-05; "0620" below is
        // read as month 06, day 20 of the current year.
        QTest::keyClicks(entries[0], "5");
        QTest::keyClick(entries[0], Qt::Key_Return);
        Settle(50);
        EXPECT_EQ(entries[0]->text(), "2025-06-05");
        EXPECT_TRUE(entries[1]->hasFocus());
        // Enter in the last entry reaches OK, which confirms 300 ms later.
        QTest::keyClicks(entries[1], "0620");
        QTest::keyClick(entries[1], Qt::Key_Return);
        Settle(50);
        EXPECT_EQ(entries[1]->text(), "2025-06-20");
        EXPECT_TRUE(Child<QPushButton>(dialog, "bu_OK")->hasFocus());
    });
    EXPECT_EQ(InputDialog("Period", kPeriod), std::string("2025-06-05\x02" "2025-06-20\x02"));
}

TEST_F(InputDialogTest, BadDateIsShownAndTheEntryKeepsTheFocus) {
    WhenModal([&](QWidget* dialog) {
        const auto entries = Entries(dialog);
        // "0230" is read as 30 February, which is not a date.
        QTest::keyClicks(entries[0], "0230");
        // The error box comes up when the entry is left.
        WhenModal([](QWidget* box) {
            EXPECT_EQ(box->objectName(), "MessageBox");
            EXPECT_TRUE(box->findChild<QLabel*>("qt_msgbox_label")->text().contains("Ogiltigt datum"));
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::keyClick(entries[0], Qt::Key_Return);
        // Back from the box: the entry has the focus again and keeps what was typed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == dialog && entries[0]->hasFocus(); }));
        EXPECT_EQ(entries[0]->text(), "0230");
        // Escape cancels, so the result below is empty.
        QTest::keyClick(entries[0], Qt::Key_Escape);
    });
    EXPECT_EQ(InputDialog("Period", kPeriod), "");
}

TEST_F(InputDialogTest, CheckBoxesGiveJOrN) {
    const std::string spec = Field("Med moms", "C", "1", "J") + Field("Utskrift", "C", "1", "J") +
                             Field("Kopia", "C", "1", "N");
    WhenModal([&](QWidget* dialog) {
        const auto boxes = dialog->findChildren<QCheckBox*>();
        ASSERT_EQ(boxes.size(), 3);
        EXPECT_TRUE(boxes[0]->isChecked());
        EXPECT_FALSE(boxes[2]->isChecked());
        // The click lands 6 pixels from the left edge to hit the indicator, toggling the second
        // box from J to N.
        QTest::mouseClick(boxes[1], Qt::LeftButton, {}, QPoint(6, boxes[1]->height() / 2));
        Click(dialog, "bu_OK");
    });
    EXPECT_EQ(InputDialog("Val", spec), "J\x02N\x02N\x02");
}

TEST_F(InputDialogTest, CancelGivesTheEmptyTextAfterEntriesWereFilled) {
    const std::string spec = Field("Namn", "A", "20", "Anna") + Field("Antal", "N", "5") + kPeriod;
    // Three ways to cancel are tried: the button, Escape, and FEL pressed twice. Each must give
    // the empty text despite the filled entries.
    for (const char* how : {"bu_Avbryt", "Escape", "FEL"}) {
        WhenModal([&](QWidget* dialog) {
            const auto entries = Entries(dialog);
            QTest::keyClicks(entries[0], "Berg");
            QTest::keyClicks(entries[1], "12");
            Click(dialog, "bu_Idag");
            if (std::string(how) == "Escape") {
                QTest::keyClick(entries[0], Qt::Key_Escape);
            } else if (std::string(how) == "FEL") {
                // The first keypad press empties the entry; FEL on the empty entry cancels.
                Click(dialog, "bu_Key_FEL");
                // The entry is emptied, but the dialog stays open.
                EXPECT_EQ(entries[0]->text(), "");
                EXPECT_TRUE(dialog->isVisible());
                Click(dialog, "bu_Key_FEL");
            } else {
                Click(dialog, how);
            }
        });
        EXPECT_EQ(InputDialog("Fr\xE5ga", spec), "") << how;
    }
}

TEST_F(InputDialogTest, TypingRulesKeypadAndMaskedDates) {
    const std::string spec = Field("Namn", "A", "20") + Field("Antal", "N", "6", "99") + Field("Kod", "L", "8") +
                             Field("Datum", "D", "10") + Field("Halv", "D", "10") + Field("Fritt", "X", "20");
    WhenModal([&](QWidget* dialog) {
        const auto e = Entries(dialog);
        ASSERT_EQ(e.size(), 6u);
        // The name keeps only its letters, so the hyphen, digit, space and apostrophe are dropped.
        QTest::keyClicks(e[0], QString::fromUtf8("Åsa-1 Öl'"));  // letters only
        e[1]->setFocus();
        Settle();
        // The entry held the initial 99; the first keypad press replaces it with 4.
        Click(dialog, "bu_Key_4");  // the first keypad press replaces the entry
        Click(dialog, "bu_Key_2");
        Click(dialog, "bu_Key_-");  // not a digit: dropped in a digits entry
        EXPECT_TRUE(e[1]->hasFocus());
        // The x is refused and the 7 is appended, giving 427.
        QTest::keyClicks(e[1], "x7");
        QTest::keyClicks(e[2], "hemligt");
        // The entry only hides what is typed; the result still carries the plain text.
        EXPECT_EQ(e[2]->echoMode(), QLineEdit::Password);
        for (QLineEdit* date : {e[3], e[4]}) {
            date->setFocus();
            // Home puts the cursor at the start of the masked date before typing.
            QTest::keyClick(date, Qt::Key_Home);
        }
        QTest::keyClicks(e[3], "20250621");
        // A date with its day left blank comes back as an empty field.
        QTest::keyClicks(e[4], "202506");  // the day left blank
        // The apostrophe and the backquotes are dropped, leaving "OBrien x".
        QTest::keyClicks(e[5], "O'Brien `x`");
        Click(dialog, "bu_OK");
    });
    EXPECT_EQ(InputDialog("Typer", spec),
              std::string("\xC5sa\xD6l\x02" "427\x02" "hemligt\x02" "2025-06-21\x02\x02" "OBrien x\x02"));
}

TEST_F(InputDialogTest, TimeFieldsAndTheTimeKeypad) {
    const std::string spec = Field("Tid", "T", "8") + Field("Kort tid", "H", "5");
    WhenModal([&](QWidget* dialog) {
        // A time keypad shows a colon key and hides the comma, slash and backslash keys.
        EXPECT_EQ(Child<QPushButton>(dialog, "bu_Key_:")->text(), ":");
        EXPECT_TRUE(Child<QPushButton>(dialog, "bu_Key_,")->isHidden());
        EXPECT_TRUE(Child<QPushButton>(dialog, "bu_Key_/")->isHidden());
        EXPECT_TRUE(Child<QPushButton>(dialog, "bu_Key_\\")->isHidden());
        const auto e = Entries(dialog);
        // These presses go to the first entry, which has the focus; 9:3 is completed to 09:30:00
        // for the 8-wide T field, and "1745" becomes 17:45 in the 5-wide H field.
        Click(dialog, "bu_Key_9");
        Click(dialog, "bu_Key_:");
        Click(dialog, "bu_Key_3");
        QTest::keyClicks(e[1], "1745");
        Click(dialog, "bu_OK");
    });
    EXPECT_EQ(InputDialog("Tider", spec), "09:30:00\x02" "17:45\x02");
}

TEST_F(InputDialogTest, CalendarWritesTheDateBackOnlyOnOk) {
    SetToday(CheckDate("2025-06-18"));
    for (const bool confirm : {false, true}) {
        WhenModal([&](QWidget* dialog) {
            const auto e = Entries(dialog);
            QTest::keyClicks(e[0], "2025-03-05");
            // F12 opens the calendar; bu_DagPlus moves 5 March to the 6th, and only OK writes it
            // back to the entry.
            WhenModal([&](QWidget* calendar) {
                EXPECT_EQ(calendar->objectName(), "F_Kalender");
                Click(calendar, "bu_DagPlus");
                if (confirm) Click(calendar, "bu_OK");
                else calendar->close();
            });
            QTest::keyClick(e[0], Qt::Key_F12);
            Settle();
            EXPECT_EQ(e[0]->text(), confirm ? "2025-03-06" : "2025-03-05");
            QTest::keyClick(e[0], Qt::Key_Escape);
        });
        // The result is not checked, because each pass ends with Escape.
        InputDialog("Datum", Field("Datum", "Q", "10"));
    }
}

TEST_F(InputDialogTest, KeyboardButtonOnlyInAWideDialogAndItsKeyboardTypesIntoTheEntry) {
    WhenModal([&](QWidget* dialog) {
        // With a narrow field the keyboard button is hidden.
        EXPECT_FALSE(Child<QPushButton>(dialog, "bu_Tangentbord")->isVisible());
        Click(dialog, "bu_Avbryt");
    });
    InputDialog("Smal", Field("Nr", "N", "4"));

    WhenModal([&](QWidget* dialog) {
        auto* button = Child<QPushButton>(dialog, "bu_Tangentbord");
        ASSERT_TRUE(button->isVisible());
        EXPECT_EQ(button->toolTip(), QString::fromUtf8("Tangentbord på skärmen"));
        // In the wide dialog the button panel grows by 50 pixels to make room for the keyboard
        // button.
        EXPECT_EQ(Child<QWidget>(dialog, "bu_Knappar")->width(), 217 + 50);
        const auto e = Entries(dialog);
        Click(dialog, "bu_Tangentbord");
        Settle(100);
        auto* keyboard = Child<QWidget>(dialog, "TouchKeyboard");
        ASSERT_TRUE(keyboard && keyboard->isVisible());
        // The keyboard opens 20 pixels below the top-left corner of the first entry, in screen
        // coordinates.
        EXPECT_EQ(keyboard->pos(), e[0]->mapToGlobal(QPoint(0, 20)));
        for (const char* key : {"Key15", "Key24", "Key29"})  // W, Å, S
            QTest::mouseClick(Child<QPushButton>(keyboard, key), Qt::LeftButton);
        Settle();
        // Presses on the on-screen keyboard leave the focus in the entry, and the letters arrive
        // in lower case.
        EXPECT_TRUE(e[0]->hasFocus());
        Click(dialog, "bu_OK");
    });
    EXPECT_EQ(InputDialog("Bred", Field("Ett ganska l\xE5ngt namn", "X", "30")), "w\xE5s\x02");
}

}  // namespace
}  // namespace vandrel::dialogs
