#include "dialogs/calendar_rules.h"

#include "common/dates.h"

namespace vandrel::dialogs {
namespace {

// The Paschal full moon by (year − 1900) mod 19, as month × 100 + day. The Gregorian
// corrections of the moon change this table in 1900 and again in 2200.
constexpr int kPaschalFullMoon[19] = {414, 403, 323, 411, 331, 418, 408, 328, 416, 405,
                                      325, 413, 402, 322, 410, 330, 417, 407, 327};
constexpr int kFirstTableYear = 1900;
constexpr int kLastTableYear = 2199;

// The anonymous Gregorian algorithm (Meeus, Jones, Butcher).
double ComputedEaster(int year) {
    const int a = year % 19, b = year / 100, c = year % 100;
    const int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return EncodeDate(year, month, day);
}

int MonthDay(double date) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    return m * 100 + d;
}

// The Saturday from the given day of June or October onwards (within the following week).
int SaturdayFrom(int year, int month, int day) {
    const double first = EncodeDate(year, month, day);
    return MonthDay(first + (7 - DayOfWeek(first)));
}

}  // namespace

double EasterSunday(int year) {
    if (year < kFirstTableYear || year > kLastTableYear) return ComputedEaster(year);
    const int moon = kPaschalFullMoon[(year - 1900) % 19];
    const double fullMoon = EncodeDate(year, moon / 100, moon % 100);
    // The first Sunday strictly after the full moon.
    return fullMoon + (8 - DayOfWeek(fullMoon));
}

std::vector<Holiday> SwedishHolidays(int year) {
    const double easter = EasterSunday(year);
    return {
        {101, "Ny\xE5rsdagen"},
        {106, "Trettondedagen"},
        {501, "F\xF6rsta maj"},
        {1225, "Juldagen"},
        {1226, "Annandag jul"},
        {MonthDay(easter), "P\xE5skdagen"},
        {MonthDay(easter - 2), "L\xE5ngfredag"},
        {MonthDay(easter + 1), "Annandag p\xE5sk"},
        {MonthDay(easter + 39), "Kristi himmelsf\xE4rdsdag"},
        {MonthDay(easter + 49), "Pingstdagen"},
        {606, "Nationaldagen"},
        {SaturdayFrom(year, 6, 20), "Midsommardagen"},
        {SaturdayFrom(year, 10, 31), "Allahelgonsdag"},
    };
}

int MonthGridOffset(int year, int month) {
    const int a = (DayOfWeek(EncodeDate(year, month, 1)) - 1 + 7) % 7;  // Monday 1 .. Sunday 0
    return a == 0 ? -5 : 2 - a;
}

int DaysOfMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace vandrel::dialogs
