#pragma once
// Date and time entry as users type it (930 for half past nine, 0315 for the fifteenth of
// March), and a few calendar helpers. Dates and times are the platform's date-time number:
// days since 1899-12-30, the time of day as the fraction (0.5 is noon). Texts are Windows-1252.
#include <optional>
#include <string>
#include <string_view>

namespace vandrel {

// Expands and checks a time entry (t, tt, tmm, ttmm, t:m, tt:m, t:mm, tt:mm, any non-digit
// serving as separator); the empty entry is the current time cut to whole minutes. A bad
// entry raises InputError with the fixed Swedish message. Returns the time of day.
double CheckTime(std::string_view entry);

// Expands and checks a date entry (d, dd, mmdd, yymmdd, yy-mm-dd, yyyymmdd, yyyy-mm-dd);
// the empty entry is today. A bad entry raises InputError with the fixed Swedish message.
double CheckDate(std::string_view entry);

// Parts of CheckTime/CheckDate of the entry: two digits with leading zero (the year without
// padding). They pass on the InputError unchanged.
std::string HourText(std::string_view entry);
std::string MinuteText(std::string_view entry);
std::string YearText(std::string_view entry);
std::string MonthText(std::string_view entry);
std::string DayText(std::string_view entry);

// True when the text, blanks around it removed, is a time of day ("9:30", "09:30:15") or a
// date ("2024-01-31", year first, separated by the date separator, "-", "/" or "."). Never raise.
bool IsValidTimeText(std::string_view text);
bool IsValidDateText(std::string_view text);
// True when the value stands for a date from year 1 to 9999.
bool IsValidDateValue(double date);

// Days of the month; February by today's year, whatever date is being entered. 0 for a
// number that is not a month.
int DaysInMonth(int month);

// b minus a in days, rounded to the nearest whole day, halves to the even neighbour.
int DayDifference(double a, double b);

// The weekday numbered Sunday 1 to Saturday 7, as the platform numbers them.
int DayOfWeek(double date);
// The ISO 8601 week number (weeks begin on Monday; week 1 holds the year's first Thursday).
int IsoWeekNumber(double date);

// "Måndag" to "Söndag" (Windows-1252).
std::string WeekdayName(double date);

// ---- Dates typed with the regional settings ---------------------------------------------
// A date in the regional short date format (the whole text, the "/" of the pattern standing
// for the date separator; a two-digit year in the platform's window 1950-2049). False when
// the text is none.
bool ParseRegionalDate(std::string_view text, int& year, int& month, int& day);
// A date written yyyy-mm-dd. False when the text is none.
bool ParseIsoDate(std::string_view text, int& year, int& month, int& day);

// A period bound as the user typed it (the regional short date format, or yyyy-mm-dd, blanks
// around it ignored), as the 'yyyy-mm-dd' text that the statements compare the stored dates
// with: the stored form on SQLite and the ISO form on SQL Server, so that a bound typed
// "01.03.2024" neither widens nor empties the period. InputError naming the text and the
// forms that are taken otherwise.
std::string PeriodDateForSql(std::string_view typed);

// ---- The date-time number ---------------------------------------------------------------
double EncodeDate(int year, int month, int day);
// Splits the date part; false when the value is not a date from year 1 to 9999.
bool DecodeDate(double date, int& year, int& month, int& day);
double EncodeTime(int hour, int minute, int second = 0);
// Hour, minute and second of the time part, rounded to the nearest second.
void DecodeTime(double dateTime, int& hour, int& minute, int& second);
bool IsLeapYear(int year);
double Today();  // local date, or the date fixed with SetToday
// Fixes the date Today() answers, and with it every rule that reads today (the short date
// entries, DaysInMonth, the dialogs' period buttons), so that tests can choose the day;
// nullopt returns to the clock.
void SetToday(std::optional<double> date);
double Now();    // local date and time

}  // namespace vandrel
