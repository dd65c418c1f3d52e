// The calendar's rules without windows: Easter, the Swedish holidays and where the first of
// a month falls (the ISO weeks are tested with the other date helpers).
#include <gtest/gtest.h>

#include <string>

#include "common/dates.h"
#include "dialogs/calendar_rules.h"

namespace vandrel::dialogs {
namespace {

std::string IsoText(double date) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

int HolidayDate(int year, const std::string& name) {
    for (const Holiday& h : SwedishHolidays(year))
        if (h.name == name) return h.monthDay;
    return 0;
}

TEST(CalendarRules, EasterFromTheTableAndComputedOutsideIt) {
    const struct {
        int year;
        const char* easter;
    } cases[] = {
        {2024, "2024-03-31"}, {2025, "2025-04-20"}, {1900, "1900-04-15"}, {2199, "2199-04-14"},
        // Outside the table's years (its index would be negative before 1900).
        {1818, "1818-03-22"}, {1899, "1899-04-02"}, {2200, "2200-04-06"}, {2285, "2285-03-22"},
    };
    for (const auto& c : cases) EXPECT_EQ(IsoText(EasterSunday(c.year)), c.easter) << c.year;
    // Every Easter is a Sunday between 22 March and 25 April.
    for (int year = 1583; year <= 3000; ++year) {
        const double easter = EasterSunday(year);
        int y, m, d;
        DecodeDate(easter, y, m, d);
        ASSERT_EQ(DayOfWeek(easter), 1) << year;
        ASSERT_TRUE((m == 3 && d >= 22) || (m == 4 && d <= 25)) << year;
    }
}

TEST(CalendarRules, SwedishHolidaysOf2025) {
    EXPECT_EQ(HolidayDate(2025, "P\xE5skdagen"), 420);
    EXPECT_EQ(HolidayDate(2025, "L\xE5ngfredag"), 418);
    EXPECT_EQ(HolidayDate(2025, "Annandag p\xE5sk"), 421);
    EXPECT_EQ(HolidayDate(2025, "Kristi himmelsf\xE4rdsdag"), 529);
    EXPECT_EQ(HolidayDate(2025, "Pingstdagen"), 608);
    EXPECT_EQ(HolidayDate(2025, "Midsommardagen"), 621);
    EXPECT_EQ(HolidayDate(2025, "Allahelgonsdag"), 1101);
    EXPECT_EQ(HolidayDate(2025, "Nationaldagen"), 606);
    EXPECT_EQ(SwedishHolidays(2025).size(), 13u);
    // Midsummer Day on the Saturday from 20 June: the 20th itself, and the 26th.
    EXPECT_EQ(HolidayDate(2026, "Midsommardagen"), 620);
    EXPECT_EQ(HolidayDate(2021, "Midsommardagen"), 626);
    EXPECT_EQ(HolidayDate(2020, "Allahelgonsdag"), 1031);
}

TEST(CalendarRules, MonthGridPlacesTheFirst) {
    // Day n sits in column c of row 1 when n = c + offset.
    EXPECT_EQ(MonthGridOffset(2024, 9), -5);  // 1 September 2024 is a Sunday: last column
    EXPECT_EQ(MonthGridOffset(2024, 4), 1);   // 1 April 2024 is a Monday: first column
    EXPECT_EQ(MonthGridOffset(2025, 1), -1);  // 1 January 2025 is a Wednesday
    EXPECT_EQ(DaysOfMonth(2024, 2), 29);
    EXPECT_EQ(DaysOfMonth(2100, 2), 28);
    EXPECT_EQ(DaysOfMonth(2000, 2), 29);
}

}  // namespace
}  // namespace vandrel::dialogs
