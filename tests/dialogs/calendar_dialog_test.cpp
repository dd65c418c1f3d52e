// The calendar dialog through its real widgets, offscreen: the month grid and week column at
// year ends, the holidays in red with their hint, the buttons, and OK.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <string>

#include "common/dates.h"
#include "dialog_driver.h"
#include "dialogs/calendar_dialog.h"

namespace vandrel::dialogs {
namespace {

using test::Child;
using test::Click;
using test::Settle;
using test::WhenModal;

// Each test needs the one offscreen application before a dialog is built, and TearDown clears any
// today set by SetToday so that a fixed day cannot leak into the next test.
class CalendarDialogTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureApplication(); }
    void TearDown() override { SetToday(std::nullopt); }
};

// Row 0 of the day grid holds the weekday names and rows 1 to 6 hold the weeks of the month, with
// column 0 as Monday and column 6 as Sunday, as the checks below read it.
QTableWidget* Days(QWidget* dialog) { return Child<QTableWidget>(dialog, "gr_Cal"); }
QTableWidget* Weeks(QWidget* dialog) { return Child<QTableWidget>(dialog, "gr_Week"); }

// The seven rows of the week column are joined by single spaces, so an unused sixth week row shows
// as a trailing space: January 2021 fills only five week rows (53, 1, 2, 3, 4), giving "V. 53 1 2
// 3 4 ".
QString WeekColumn(QWidget* dialog) {
    QStringList rows;
    for (int r = 0; r < 7; ++r) rows << Weeks(dialog)->item(r, 0)->text();
    return rows.join(' ');
}

// Only pure red counts, so a cell in any other colour reads as not red.
bool IsRed(QTableWidget* grid, int row, int column) {
    return grid->item(row, column)->foreground().color() == QColor(Qt::red);
}

TEST_F(CalendarDialogTest, LayoutAndTheMonthAtYearEnds) {
    WhenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->size(), QSize(409, 273));
        EXPECT_EQ(dialog->windowTitle(), " JANUARI  2021");
        EXPECT_EQ(Days(dialog)->geometry(), QRect(48, 5, 358, 196));
        EXPECT_EQ(Weeks(dialog)->geometry(), QRect(5, 5, 43, 196));
        EXPECT_FALSE(Weeks(dialog)->isEnabled());
        EXPECT_EQ(Days(dialog)->item(0, 0)->text(), QString::fromUtf8("Mån"));
        EXPECT_EQ(Days(dialog)->item(0, 6)->text(), QString::fromUtf8("Sön"));
        // 1 January 2021 is a Friday in week 53.
        EXPECT_EQ(Days(dialog)->item(1, 4)->text(), "1");
        // The Thursday cell before the 1st exists but has empty text.
        EXPECT_EQ(Days(dialog)->item(1, 3)->text(), "");
        EXPECT_EQ(WeekColumn(dialog), "V. 53 1 2 3 4 ");
        EXPECT_EQ(Child<QLabel>(dialog, "la_Datum")->text(), "fredag 1 januari 2021");
        // 31 December 2024, a Tuesday, is in week 1.
        for (int i = 0; i < 12 * 4; ++i) Click(dialog, "bu_ManPlus");
        Click(dialog, "bu_DagMinus");
        EXPECT_EQ(dialog->windowTitle(), " DECEMBER  2024");
        // 1 December 2024 is a Sunday, so the month spans weeks 48 to 52 and then week 1 for the
        // 30th and 31st, using all six week rows.
        EXPECT_EQ(WeekColumn(dialog), "V. 48 49 50 51 52 1");
        // The 31st sits in row 6, column 1 (Tuesday), and the week column's selection follows the
        // day grid to the same row.
        EXPECT_EQ(Days(dialog)->currentRow(), 6);
        EXPECT_EQ(Days(dialog)->currentColumn(), 1);
        EXPECT_EQ(Weeks(dialog)->currentRow(), 6);
        Click(dialog, "bu_OK");
    });
    CalendarResult result;
    // CalendarDialog blocks until the queued actions press OK, and it returns true only then.
    ASSERT_TRUE(CalendarDialog(result, EncodeDate(2021, 1, 1)));
    EXPECT_EQ(result.date, EncodeDate(2024, 12, 31));
    EXPECT_EQ(result.week, 1);
    // The year is the date's own year, 2024, even though week 1 is counted in the next year.
    EXPECT_EQ(result.year, 2024);
    EXPECT_EQ(result.month, 12);
    EXPECT_EQ(result.day, 31);
}

TEST_F(CalendarDialogTest, SundaysAndHolidaysInRedWithTheirHint) {
    WhenModal([](QWidget* dialog) {
        QTableWidget* days = Days(dialog);
        // April 2025 starts on a Tuesday: Långfredag 18th, Påskdagen 20th, Annandag påsk 21st.
        EXPECT_TRUE(IsRed(days, 3, 4));   // 18
        EXPECT_TRUE(IsRed(days, 3, 6));   // 20, a Sunday
        EXPECT_TRUE(IsRed(days, 4, 0));   // 21
        EXPECT_FALSE(IsRed(days, 4, 1));  // 22
        // The header row stays uncoloured even in the Monday column.
        EXPECT_FALSE(IsRed(days, 0, 0));  // the header Mån
        // The pointer over Annandag påsk shows its name just below the cell.
        auto* hint = Child<QWidget>(dialog, "pa_Hint");
        const QRect cell = days->visualRect(days->model()->index(4, 0));
        QTest::mouseMove(days->viewport(), cell.center());
        Settle();
        ASSERT_TRUE(hint->isVisible());
        EXPECT_EQ(Child<QLabel>(dialog, "la_Hint")->text(), QString::fromUtf8(" Annandag påsk"));
        EXPECT_EQ(hint->palette().color(QPalette::Window), QColor(Qt::red));
        EXPECT_GT(hint->y(), days->viewport()->mapTo(dialog, cell.bottomLeft()).y());
        // Moving on to the 22nd, a plain Tuesday, hides the hint again.
        QTest::mouseMove(days->viewport(), days->visualRect(days->model()->index(4, 1)).center());
        Settle();
        EXPECT_FALSE(hint->isVisible());
        // June 2025: Midsommardagen on Saturday the 21st, Nationaldagen on Friday the 6th.
        Click(dialog, "bu_ManPlus");
        Click(dialog, "bu_ManPlus");
        EXPECT_EQ(dialog->windowTitle(), " JUNI  2025");
        EXPECT_EQ(days->item(4, 5)->text(), "21");
        EXPECT_TRUE(IsRed(days, 4, 5));
        EXPECT_EQ(days->item(2, 4)->text(), "6");
        EXPECT_TRUE(IsRed(days, 2, 4));
        // Row 4, column 4 is Friday the 20th, the day before Midsommardagen, and it stays
        // uncoloured.
        EXPECT_FALSE(IsRed(days, 4, 4));
        // Closing the window instead of pressing OK makes CalendarDialog return false.
        dialog->close();
    });
    CalendarResult result;
    // 99 is not a day, so any write to the result would show.
    result.day = 99;
    EXPECT_FALSE(CalendarDialog(result, EncodeDate(2025, 4, 20)));
    EXPECT_EQ(result.day, 99);  // closing without OK leaves the result alone
}

TEST_F(CalendarDialogTest, ButtonsKeepTheDayInShorterMonthsAndLeapYears) {
    const struct {
        const char* start;
        std::vector<const char*> buttons;
        const char* result;
    } cases[] = {
        {"2024-03-31", {"bu_ManMinus"}, "2024-02-29"},
        {"2025-03-31", {"bu_ManMinus"}, "2025-02-28"},
        {"2024-02-29", {"bu_ArPlus"}, "2025-02-28"},
        {"2024-02-29", {"bu_ArMinus"}, "2023-02-28"},
        {"2025-01-31", {"bu_ManPlus", "bu_ManPlus"}, "2025-03-28"},
        {"2024-12-31", {"bu_DagPlus"}, "2025-01-01"},
        {"2025-01-01", {"bu_ManMinus"}, "2024-12-01"},
        {"2025-01-01", {"bu_Idag"}, "2026-07-04"},
    };
    // Today is fixed before the loop, so bu_Idag always gives 2026-07-04.
    SetToday(CheckDate("2026-07-04"));
    for (const auto& c : cases) {
        WhenModal([&](QWidget* dialog) {
            for (const char* b : c.buttons) Click(dialog, b);
            Click(dialog, "bu_OK");
        });
        CalendarResult result;
        ASSERT_TRUE(CalendarDialog(result, CheckDate(c.start)));
        // The failure message names only the first button of each case.
        EXPECT_EQ(result.date, CheckDate(c.result)) << c.start << " " << c.buttons.front();
    }
}

TEST_F(CalendarDialogTest, ClickingADayPicksItAndEmptyCellsRefuse) {
    WhenModal([](QWidget* dialog) {
        QTableWidget* days = Days(dialog);
        // September 2024 starts on a Sunday: the 1st in the last column of the first row.
        EXPECT_EQ(days->item(1, 6)->text(), "1");
        EXPECT_EQ(days->item(1, 5)->text(), "");
        // September starts in column 6, so row 3, column 3 is the Thursday the 12th.
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(days->model()->index(3, 3)).center());
        Settle();
        EXPECT_EQ(Child<QLabel>(dialog, "la_Datum")->text(), QString::fromUtf8("torsdag 12 september 2024"));
        // Row 1, column 0 is an empty cell; the click there changes neither the label nor the
        // selection.
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(days->model()->index(1, 0)).center());
        Settle();
        EXPECT_EQ(Child<QLabel>(dialog, "la_Datum")->text(), QString::fromUtf8("torsdag 12 september 2024"));
        EXPECT_EQ(days->currentRow(), 3);
        EXPECT_EQ(days->currentColumn(), 3);
        // A double-click on a day is OK.
        const QPoint day = days->visualRect(days->model()->index(4, 3)).center();
        QTest::mouseDClick(days->viewport(), Qt::LeftButton, {}, day);
    });
    CalendarResult result;
    ASSERT_TRUE(CalendarDialog(result, EncodeDate(2024, 9, 10)));
    EXPECT_EQ(result.date, EncodeDate(2024, 9, 19));
    EXPECT_EQ(result.week, 38);
}

}  // namespace
}  // namespace vandrel::dialogs
