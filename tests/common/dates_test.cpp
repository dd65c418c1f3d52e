/*
 * Tests the date and time entry rules. CheckTime and CheckDate expand short typed forms into day
 * numbers, counted from 1899-12-30 with the time of day as the fraction, or throw InputError with
 * a fixed message. The validity checks only return true or false. MessageOf and ClockText turn a
 * check's outcome or a time value into text to compare against. Several tests depend on Today(),
 * which SetToday can fix and release, and the period test changes the shared regional settings,
 * resetting them for each case and at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/codec.h"
#include "common/dates.h"
#include "common/errors.h"
#include "common/regional.h"

namespace vandrel {
namespace {

// Converted to Windows-1252 because the messages the checks throw compare equal only in that
// encoding; this longer variant ends in "|".
const std::string kTimeLengthMessage = Utf8ToCp1252(
    "0-CheckTime-Ogiltigt klockslag angivet.-Ange tid enligt något av följande format: t, tt, tmm, "
    "ttmm, t:m, tt:m, t:mm, tt:mm. Som avskiljare kan även annat tecken som ej är siffra användas. "
    "Till exempel punkt, mellanslag etc.|");
// Drops only the final "|", giving the variant thrown for entries whose length fits a form but
// that make no valid time.
const std::string kTimeMessage = kTimeLengthMessage.substr(0, kTimeLengthMessage.size() - 1);
const std::string kDateMessage = Utf8ToCp1252(
    "0CheckDateOgiltigt datum angivet.Ange datum enligt något av följande format: åå-mm-dd, ååmmdd, "
    "åååå-mm-dd eller ååååmmdd. ");

// Returns the InputError text, or "(accepted)" when the check returns normally, so tests can
// compare exact messages; any other exception type escapes and fails the test.
std::string MessageOf(double (*check)(std::string_view), std::string_view entry) {
    try {
        check(entry);
    } catch (const InputError& e) {
        return e.what();
    }
    return "(accepted)";
}

// Keeps only hours and minutes, zero padded: 0.5 of a day decodes to 12:00:00 and gives "12:00",
// and the seconds are dropped.
std::string ClockText(double time) {
    int h, m, s;
    DecodeTime(time, h, m, s);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
    return buf;
}

TEST(Dates, CheckTimeExpandsEveryEntryForm) {
    struct Case { const char* entry; const char* want; };
    // A single minute digit after a separator counts as tens ("8:5" gives 08:50), while "8.05"
    // keeps 05; a minute part longer than two characters is cut to "34".
    const Case cases[] = {
        {"9", "09:00"},    {"14", "14:00"},  {"930", "09:30"},  {"0930", "09:30"}, {"2359", "23:59"},
        {"9:3", "09:30"},  {"9.30", "09:30"}, {"8:5", "08:50"}, {"8.05", "08:05"}, {"12:30", "12:30"},
        {"9 30", "09:30"}, {"12-5", "12:50"}, {"0", "00:00"},   {"12:345", "12:34"},
        {"123:45", "12:45"},  // the hour is cut to its first two characters
    };
    for (const Case& c : cases) EXPECT_EQ(ClockText(CheckTime(c.entry)), c.want) << c.entry;
    // 1200 is noon, half a day, so the value is exactly 0.5.
    EXPECT_DOUBLE_EQ(CheckTime("1200"), 0.5);
    EXPECT_EQ(HourText("930"), "09");
    EXPECT_EQ(MinuteText("9:3"), "30");
}

TEST(Dates, CheckTimeRejectsWithEitherMessage) {
    // Lengths that no form has: the message ending in "|".
    for (const char* entry : {"12345", "000000", "ab:cd"}) EXPECT_EQ(MessageOf(CheckTime, entry), kTimeLengthMessage) << entry;
    // Forms that compose to no time of day: the same message without it.
    for (const char* entry : {"24", "2400", "960", "9:60", ":30", "a", "9a", "a:bc", "-1", "93:", "1:"})
        EXPECT_EQ(MessageOf(CheckTime, entry), kTimeMessage) << entry;
    // HourText follows CheckTime's rules, so it rejects "24" as well.
    EXPECT_THROW(HourText("24"), InputError);
}

TEST(Dates, CheckTimeOfTheEmptyEntryIsNowInWholeMinutes) {
    const double before = Now();
    const double time = CheckTime("");
    int h, m, s;
    DecodeTime(time, h, m, s);
    EXPECT_EQ(s, 0);
    // Below 1.0 means the time carries no date part.
    EXPECT_LT(time, 1.0);
    // The fraction of a Now() taken before the call; the two-minute tolerance covers a minute
    // turning between the two reads.
    const double nowTime = before - std::floor(before);
    EXPECT_NEAR(time, nowTime, 2.0 / 1440);  // within two minutes, even across a minute turn
}

TEST(Dates, CheckDateExpandsEveryEntryForm) {
    int ty, tm, td;
    ASSERT_TRUE(DecodeDate(Today(), ty, tm, td));
    // The cases below assume today's year lies in 2000 to 2099; otherwise the test stops here.
    ASSERT_GE(ty, 2000);
    ASSERT_LT(ty, 2100);
    const double march15 = EncodeDate(2023, 3, 15);
    struct Case { const char* entry; double want; };
    const Case cases[] = {
        {"5", EncodeDate(ty, tm, 5)},         {"05", EncodeDate(ty, tm, 5)},
        {"0315", EncodeDate(ty, 3, 15)},      {"230315", march15},
        {"23-03-15", march15},                {"23.03.15", march15},
        {"23/03/15", march15},                {"20230315", march15},
        {"2023-03-15", march15},              {"2023.03.15", march15},
        {"2023x03/15", march15},              // the other separator position is not checked
        {"20240229", EncodeDate(2024, 2, 29)}, {"", Today()},
    };
    // Exact equality works because these dates are whole day numbers; the empty entry gives
    // Today().
    for (const Case& c : cases) EXPECT_EQ(CheckDate(c.entry), c.want) << c.entry;
    EXPECT_EQ(YearText("230315"), "2023");
    char month[3];
    std::snprintf(month, sizeof month, "%02d", tm);
    // A day-only entry takes the current month, so the expected text is built from today's month.
    EXPECT_EQ(MonthText("5"), month);
    EXPECT_EQ(DayText("5"), "05");
}

TEST(Dates, CheckDateRejectsWithItsMessage) {
    // Among these, "0230" is 30 February, "1301" month 13, and "2023-3-15" has a one-digit month
    // between separators.
    for (const char* entry : {"123", "12345", "1234567", "202303151", "2023031500", "20230315000", "0230",
                              "1301", "0000", "00000101", "20230229", "2023-02-30", "x5", "23-0a-15",
                              "-5", "2023-3-15"})
        EXPECT_EQ(MessageOf(CheckDate, entry), kDateMessage) << entry;
    EXPECT_THROW(YearText("0230"), InputError);
}

TEST(Dates, ValidityChecksNeverRaise) {
    EXPECT_TRUE(IsValidTimeText("09:30"));
    // Blanks around the text and a seconds part are accepted, but "930" without a colon is not,
    // unlike CheckTime.
    EXPECT_TRUE(IsValidTimeText(" 9:30:15 "));
    EXPECT_TRUE(IsValidTimeText("0:0"));
    for (const char* bad : {"", "930", "24:00", "9:60", "9:30:60", "a:b", ":", "9:"})
        EXPECT_FALSE(IsValidTimeText(bad)) << bad;

    EXPECT_TRUE(IsValidDateText("2024-01-31"));
    EXPECT_TRUE(IsValidDateText(" 2024-2-29 "));
    EXPECT_TRUE(IsValidDateText("24-01-31"));
    for (const char* bad : {"", "2024-02-30", "2023-02-29", "20240131", "2024-13-01", "2024--01", "x-1-1"})
        EXPECT_FALSE(IsValidDateText(bad)) << bad;

    EXPECT_TRUE(IsValidDateValue(EncodeDate(2024, 1, 31)));
    // Day 0, 1899-12-30, counts as a valid date.
    EXPECT_TRUE(IsValidDateValue(0));
    EXPECT_FALSE(IsValidDateValue(NAN));
    EXPECT_FALSE(IsValidDateValue(1e12));
    // One day before 0001-01-01 falls outside the accepted range.
    EXPECT_FALSE(IsValidDateValue(EncodeDate(1, 1, 1) - 1));
}

TEST(Dates, DaysInMonthTakesFebruaryFromTodaysYear) {
    int ty, tm, td;
    DecodeDate(Today(), ty, tm, td);
    // February's length follows the year of today.
    EXPECT_EQ(DaysInMonth(2), IsLeapYear(ty) ? 29 : 28);
    const int want[] = {31, -1, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month)
        if (month != 2) {
            EXPECT_EQ(DaysInMonth(month), want[month - 1]) << month;
        }
    // Months outside 1 to 12 give 0 instead of throwing.
    EXPECT_EQ(DaysInMonth(0), 0);
    EXPECT_EQ(DaysInMonth(13), 0);
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
}

TEST(Dates, DayDifferenceRoundsHalvesToEven) {
    const double d = EncodeDate(2024, 3, 1);
    // 2024 is a leap year, so February to March is 29 days.
    EXPECT_EQ(DayDifference(EncodeDate(2024, 2, 1), d), 29);
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4, and the negative
    // differences mirror them.
    EXPECT_EQ(DayDifference(d, d + 2.5), 2);
    EXPECT_EQ(DayDifference(d, d + 3.5), 4);
    EXPECT_EQ(DayDifference(d + 2.5, d), -2);
    EXPECT_EQ(DayDifference(d + 3.5, d), -4);
    EXPECT_EQ(DayDifference(d, d + 2.6), 3);
    EXPECT_EQ(DayDifference(d, d + 0.4), 0);
}

TEST(Dates, WeekdayNamesAndTheDateNumber) {
    EXPECT_EQ(WeekdayName(EncodeDate(2024, 1, 1)), Utf8ToCp1252("Måndag"));
    // 0.75 is 18:00; the time part does not change the weekday.
    EXPECT_EQ(WeekdayName(EncodeDate(2024, 1, 6) + 0.75), Utf8ToCp1252("Lördag"));
    EXPECT_EQ(WeekdayName(EncodeDate(2024, 1, 7)), Utf8ToCp1252("Söndag"));
    // Day -1 is a Friday, so day numbers before 0 also work.
    EXPECT_EQ(WeekdayName(EncodeDate(1899, 12, 29)), "Fredag");
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(2024, 1, 31), 45322);
    int y, m, dd;
    // 45322.75 decodes to 2024-01-31, and the time part to 18:00:00, read as 180000.
    ASSERT_TRUE(DecodeDate(45322.75, y, m, dd));
    EXPECT_EQ(y * 10000 + m * 100 + dd, 20240131);
    int h, mi, s;
    DecodeTime(45322.75, h, mi, s);
    EXPECT_EQ(h * 10000 + mi * 100 + s, 180000);
}

TEST(Dates, IsoWeeksAtYearEndsAndWeekdays) {
    const struct {
        int y, m, d, week;
    } cases[] = {
        {2021, 1, 1, 53},  {2021, 1, 3, 53},  {2021, 1, 4, 1},   {2024, 12, 31, 1}, {2024, 12, 29, 52},
        {2020, 12, 31, 53}, {2026, 1, 1, 1},  {2027, 1, 1, 53},  {2025, 6, 21, 25}, {2016, 1, 1, 53},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsoWeekNumber(EncodeDate(c.y, c.m, c.d)), c.week) << c.y << "-" << c.m << "-" << c.d;
    // Sunday 1 to Saturday 7; day 0, 1899-12-30, was a Saturday.
    EXPECT_EQ(DayOfWeek(0), 7);
    EXPECT_EQ(DayOfWeek(EncodeDate(2025, 6, 22)), 1);
    EXPECT_EQ(DayOfWeek(EncodeDate(2025, 6, 18)), 4);
    // 1800-01-01 has a negative day number and still gives the right weekday.
    EXPECT_EQ(DayOfWeek(EncodeDate(1800, 1, 1)), 4);  // before day 0
}

// Tests fix today; every rule that reads it follows.
TEST(Dates, TodayCanBeFixed) {
    // Every rule that reads today follows this fixed date, as the day-only entry and February's
    // length show.
    SetToday(EncodeDate(2024, 2, 10));
    EXPECT_EQ(Today(), EncodeDate(2024, 2, 10));
    EXPECT_EQ(CheckDate("5"), EncodeDate(2024, 2, 5));
    EXPECT_EQ(DaysInMonth(2), 29);
    // Releasing the fixed date keeps it from leaking into later tests; the next check assumes the
    // real date is not 2024-02-10.
    SetToday(std::nullopt);
    EXPECT_NE(Today(), EncodeDate(2024, 2, 10));
}

// A period bound typed with the regional settings (or in ISO form) reaches SQL as yyyy-mm-dd,
// so that it neither widens nor empties the period; anything else is refused with the forms.
TEST(Dates, PeriodDateForSqlReadsTheRegionalFormAndIso) {
    struct Case {
        const char* format;
        char separator;
        const char* typed;
        const char* want;  // nullptr: refused
    };
    const Case cases[] = {
        {"yyyy/mm/dd", '-', "2024-03-01", "2024-03-01"},
        {"yyyy/mm/dd", '-', " 2024-3-1 ", "2024-03-01"},
        {"yyyy/mm/dd", '.', "2024.01.01", "2024-01-01"},
        {"yyyy/mm/dd", '.', "2024-01-31", "2024-01-31"},   // ISO always
        {"dd/mm/yyyy", '-', "01-03-2024", "2024-03-01"},   // not the first of the year's third day
        {"dd/mm/yyyy", '-', "31-03-2024", "2024-03-31"},
        {"dd/mm/yyyy", '.', "29.02.2024", "2024-02-29"},
        {"mm/dd/yy", '/', "12/31/24", "2024-12-31"},
        {"dd/mm/yyyy", '-', "2024-03-01", "2024-03-01"},
        {"yyyy/mm/dd", '-', "garbage", nullptr},
        {"yyyy/mm/dd", '-', "", nullptr},
        {"yyyy/mm/dd", '-', "2024-02-30", nullptr},
        {"yyyy/mm/dd", '-', "2024-13-01", nullptr},
        {"yyyy/mm/dd", '-', "2024-01-01' or '1'='1", nullptr},
        {"dd/mm/yyyy", '.', "31.04.2024", nullptr},
        {"yyyy/mm/dd", '-', "2024-03-01 12:00", nullptr},
    };
    for (const Case& c : cases) {
        // Reset for every case so that one case's format or separator does not carry over into the
        // next.
        ResetRegionalSettings();
        Regional().shortDateFormat = c.format;
        Regional().dateSeparator = c.separator;
        SCOPED_TRACE(std::string(c.format) + " '" + c.typed + "'");
        if (c.want) {
            EXPECT_EQ(PeriodDateForSql(c.typed), c.want);
        } else {
            EXPECT_THROW(PeriodDateForSql(c.typed), InputError);
        }
    }
    ResetRegionalSettings();
    Regional().shortDateFormat = "dd/mm/yyyy";
    Regional().dateSeparator = '.';
    try {
        PeriodDateForSql("2024.01.01");
        ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
        // The message gives the regional form, built with the configured separator, together with
        // the ISO form.
        EXPECT_EQ(std::string(e.what()), "'2024.01.01' is not a date: give it as dd.mm.yyyy or yyyy-mm-dd");
    }
    ResetRegionalSettings();
}

}  // namespace
}  // namespace vandrel
