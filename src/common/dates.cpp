/*
 * Parses typed dates and times into serial values and formats them back. A date is a day count in
 * which 0 is 1899-12-30, and a time is the fraction of a day. CheckTime and CheckDate accept short
 * typed forms, fill the missing parts from the clock, and throw InputError with a fixed message
 * otherwise; the *Text helpers call them and format one part. IsValidDateText, ParseRegionalDate
 * and PeriodDateForSql read separated dates, using the regional separators and short date format.
 * CheckDate and CurrentYear go through Today, so SetToday also fixes the year and century they
 * use.
 */
#include "common/dates.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "common/codec.h"
#include "common/errors.h"
#include "common/regional.h"

namespace vandrel {
namespace {

// The messages are the system's own; the source is UTF-8, the library keeps Windows-1252.
const std::string& TimeFormatMessage() {
    // Converted once, on first use, and kept for the rest of the process.
    static const std::string text = Utf8ToCp1252(
        "0-CheckTime-Ogiltigt klockslag angivet.-Ange tid enligt något av följande format: t, tt, "
        "tmm, ttmm, t:m, tt:m, t:mm, tt:mm. Som avskiljare kan även annat tecken som ej är siffra "
        "användas. Till exempel punkt, mellanslag etc.");
    return text;
}

const std::string& DateMessage() {
    static const std::string text = Utf8ToCp1252(
        "0CheckDateOgiltigt datum angivet.Ange datum enligt något av följande format: åå-mm-dd, "
        "ååmmdd, åååå-mm-dd eller ååååmmdd. ");
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number of one to `maxDigits` digits and nothing else; -1 otherwise.
int DigitsValue(std::string_view s, std::size_t maxDigits) {
    // Examples: "07" gives 7, while "123" with maxDigits 2 gives -1.
    if (s.empty() || s.size() > maxDigits) return -1;
    int v = 0;
    for (char c : s) {
        if (!IsDigit(c)) return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Only spaces are removed, not tabs.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Counting years from March moves the leap day to the end of the year, so the day of the year
    // follows one formula for every month. 146097 is the number of days in 400 Gregorian years.
    // Trace for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4 × 146097 +
    // 135080 − 719468 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
    // Inverse of DaysFromCivil: the same shift to a March-based count, then the year of the era,
    // the day of the year, and a March-based month that puts January and February into the
    // following year.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (month <= 2));
}

// Day 0 of the serial count, which EncodeDate subtracts: EncodeDate(1899, 12, 30) is 0 and
// EncodeDate(1900, 1, 1) is 2.
const long long kEpochOffset = DaysFromCivil(1899, 12, 30);

int MonthDays(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An out-of-range month has 0 days, so IsCalendarDate fails for any day in it.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsCalendarDate(int year, int month, int day) {
    // This also rejects the -1 that DigitsValue returns for a bad part.
    return year >= 1 && year <= 9999 && day >= 1 && day <= MonthDays(year, month);
}

// "hh:mm" of digits only, 00:00 to 23:59.
bool ParseComposedTime(const std::string& hour, const std::string& minute, int& h, int& m) {
    // Both parts must be one or two digits; the parts CheckTime composes are two each.
    h = DigitsValue(hour, 2);
    m = DigitsValue(minute, 2);
    return h >= 0 && h <= 23 && m >= 0 && m <= 59;
}

int CurrentYear() {
    int y, m, d;
    DecodeDate(Today(), y, m, d);
    return y;
}

std::tm LocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    // localtime_r is the POSIX form that fills the caller's struct.
    localtime_r(&t, &tm);
    return tm;
}

}  // namespace

double CheckTime(std::string_view entry) {
    // An empty entry is the current clock time, to the minute.
    if (entry.empty()) {
        const std::tm now = LocalNow();
        return EncodeTime(now.tm_hour, now.tm_min);
    }
    const std::size_t length = entry.size();
    // The first non-digit, position 1 to length - 1 counted from 1; else the length.
    std::size_t p = length;
    // Trace "9:30": entry[1] is ':', so p is 2, the hour "9" is padded to "09" and the minute is
    // "30", giving 34200 / 86400 ≈ 0.3958.
    for (std::size_t i = 1; i < length; ++i)
        if (!IsDigit(entry[i - 1])) {
            p = i;
            break;
        }
    std::string hour, minute;
    // At most two hour digits and two characters after the separator are kept. A lone minute digit
    // is padded on the right, so "1.5" becomes 01:50.
    if (p > 1 && p < length) {
        hour = std::string(entry.substr(0, std::min<std::size_t>(p - 1, 2)));
        if (hour.size() == 1) hour = std::string(1, '0').append(hour);
        minute = std::string(entry.substr(p, 2));
        if (minute.size() == 1) minute += '0';
    } else {
        // Without an inner separator, the length decides: "7" is 07:00, "930" is 09:30 and "1745"
        // is 17:45; five or more characters fail here.
        switch (length) {
            case 1: hour = std::string(1, '0').append(entry); minute = "00"; break;
            case 2: hour = std::string(entry); minute = "00"; break;
            case 3: hour = std::string(1, '0').append(entry.substr(0, 1)); minute = std::string(entry.substr(1, 2)); break;
            case 4: hour = std::string(entry.substr(0, 2)); minute = std::string(entry.substr(2, 2)); break;
            default: throw InputError(TimeFormatMessage() + "|");
        }
    }
    int h, m;
    // Rejects non-digits left in either part and values past 23:59, such as "2460".
    if (!ParseComposedTime(hour, minute, h, m)) throw InputError(TimeFormatMessage());
    return EncodeTime(h, m);
}

double CheckDate(std::string_view entry) {
    // An empty entry is today.
    if (entry.empty()) return Today();
    int y = 0, m = 0, d = 0;
    DecodeDate(Today(), y, m, d);
    // The first two digits of the current year, e.g. "20" in 2024, go in front of a two-digit
    // year.
    const std::string century = std::to_string(y).substr(0, 2);
    // A '.', '-' or '/' anywhere in the entry marks it as separated; only the lengths 8 and 10
    // look at this.
    const bool separated = entry.find_first_of(".-/") != std::string_view::npos;
    auto chars = [&](std::size_t from, std::size_t count) { return std::string(entry.substr(from - 1, count)); };
    std::string year, month, day;
    // 1 or 2 characters give a day of the current month; 4 give the month and day of the current
    // year ("0315"); 6 are yymmdd; 8 are yy-mm-dd or yyyymmdd; 10 with a separator are yyyy-mm-dd.
    // The separated forms read fixed positions, e.g. in "24-03-15" the month is characters 4-5 and
    // the characters between the parts are not looked at.
    switch (entry.size()) {
        case 1:
        case 2:
            year = std::to_string(y);
            month = TwoDigits(m);
            day = entry.size() == 1 ? "0" + std::string(entry) : std::string(entry);
            break;
        case 4:
            year = std::to_string(y);
            month = chars(1, 2);
            day = chars(3, 2);
            break;
        case 6:
            year = century + chars(1, 2);
            month = chars(3, 2);
            day = chars(5, 2);
            break;
        case 8:
            if (separated) {
                year = century + chars(1, 2);
                month = chars(4, 2);
                day = chars(7, 2);
            } else {
                year = chars(1, 4);
                month = chars(5, 2);
                day = chars(7, 2);
            }
            break;
        case 10:
            if (separated) {
                year = chars(1, 4);
                month = chars(6, 2);
                day = chars(9, 2);
            }
            break;
        // Any other length, or 10 characters without a separator, leaves year empty, so
        // DigitsValue gives -1 and the check below throws.
        default:
            break;
    }
    const int yv = DigitsValue(year, 4), mv = DigitsValue(month, 2), dv = DigitsValue(day, 2);
    // Example in 2024: "240230" is rejected because February 2024 has 29 days.
    if (!IsCalendarDate(yv, mv, dv)) throw InputError(DateMessage());
    return EncodeDate(yv, mv, dv);
}

// Each *Text helper throws the same InputError as CheckTime or CheckDate on bad input, and formats
// an empty entry from the clock.
std::string HourText(std::string_view entry) {
    int h, m, s;
    DecodeTime(CheckTime(entry), h, m, s);
    return TwoDigits(h);
}

std::string MinuteText(std::string_view entry) {
    int h, m, s;
    DecodeTime(CheckTime(entry), h, m, s);
    return TwoDigits(m);
}

std::string YearText(std::string_view entry) {
    int y, m, d;
    DecodeDate(CheckDate(entry), y, m, d);
    return std::to_string(y);
}

std::string MonthText(std::string_view entry) {
    int y, m, d;
    DecodeDate(CheckDate(entry), y, m, d);
    return TwoDigits(m);
}

std::string DayText(std::string_view entry) {
    int y, m, d;
    DecodeDate(CheckDate(entry), y, m, d);
    return TwoDigits(d);
}

bool IsValidTimeText(std::string_view text) {
    text = Trimmed(text);
    // ':' is accepted as well as the regional separator.
    const char separator = Regional().timeSeparator;
    auto isSeparator = [&](char c) { return c == ':' || c == separator; };
    // h[h]:m[m] with optional :s[s]
    std::size_t first = 0;
    while (first < text.size() && !isSeparator(text[first])) ++first;
    // Text with no separator is not a time, so "1230" fails.
    if (first == text.size()) return false;
    std::size_t second = first + 1;
    while (second < text.size() && !isSeparator(text[second])) ++second;
    const int h = DigitsValue(text.substr(0, first), 2);
    const int m = DigitsValue(text.substr(first + 1, second - first - 1), 2);
    // Without a second separator the seconds count as 0; "12:30:" fails because its empty seconds
    // part gives -1.
    const int s = second < text.size() ? DigitsValue(text.substr(second + 1), 2) : 0;
    return h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59;
}

bool IsValidDateText(std::string_view text) {
    text = Trimmed(text);
    const char separator = Regional().dateSeparator;
    // Besides the regional separator, '-', '/' and '.' always count, and they may be mixed in one
    // text.
    auto isSeparator = [&](char c) { return c == separator || c == '-' || c == '/' || c == '.'; };
    std::size_t first = 0;
    while (first < text.size() && !isSeparator(text[first])) ++first;
    if (first == text.size()) return false;
    std::size_t second = first + 1;
    while (second < text.size() && !isSeparator(text[second])) ++second;
    // Both separators are required.
    if (second == text.size()) return false;
    int y = DigitsValue(text.substr(0, first), 4);
    const int m = DigitsValue(text.substr(first + 1, second - first - 1), 2);
    const int d = DigitsValue(text.substr(second + 1), 2);
    // A year of one or two digits lies in the current century.
    if (y >= 0 && first <= 2) y += CurrentYear() / 100 * 100;
    // Example in 2024: "24-3-5" is 2024-03-05 and "7.1.2" is 2007-01-02. The year comes from
    // CurrentYear, so it follows SetToday.
    return IsCalendarDate(y, m, d);
}

bool ParseRegionalDate(std::string_view text, int& year, int& month, int& day) {
    const RegionalSettings& r = Regional();
    const std::string& f = r.shortDateFormat;
    int y = -1, m = -1, d = -1;
    bool twoDigitYear = false;
    std::size_t p = 0;  // position in text
    // Reads digits greedily up to maxDigits and fails only when there are none. So with the format
    // yyyyMMdd, "2024315" reads month 31 and is then rejected by the calendar check.
    auto number = [&](std::size_t maxDigits, int& into) {
        std::size_t n = 0;
        int v = 0;
        while (p < text.size() && n < maxDigits && IsDigit(text[p])) {
            v = v * 10 + (text[p++] - '0');
            ++n;
        }
        into = v;
        return n > 0;
    };
    for (std::size_t i = 0; i < f.size();) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
        std::size_t run = 0;
        while (i + run < f.size() && std::tolower(static_cast<unsigned char>(f[i + run])) == c) ++run;
        if (c == 'y') {
            const std::size_t start = p;
            if (!number(4, y)) return false;
            // A year typed with one or two digits is widened below, whatever the length of the
            // format's y run.
            twoDigitYear = p - start <= 2;
            i += run;
        } else if (c == 'm') {
            if (!number(2, m)) return false;
            i += run;
        } else if (c == 'd') {
            if (!number(2, d)) return false;
            i += run;
        } else {
            const char expected = f[i] == '/' ? r.dateSeparator : f[i];
            if (p >= text.size() || text[p] != expected) return false;
            ++p;
            ++i;
        }
    }
    // Text left over after the format, or a part the format never named, makes the parse fail.
    if (p != text.size() || y < 0 || m < 0 || d < 0) return false;
    if (twoDigitYear) y += y < 50 ? 2000 : 1900;  // the platform's two-digit year window
    // So "49" becomes 2049 and "50" becomes 1950 before the calendar check.
    if (!IsCalendarDate(y, m, d)) return false;
    year = y;
    month = m;
    day = d;
    return true;
}

bool ParseIsoDate(std::string_view t, int& year, int& month, int& day) {
    // Only the exact yyyy-mm-dd form, with a two-digit month and day, is accepted.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
    const int y = DigitsValue(t.substr(0, 4), 4), m = DigitsValue(t.substr(5, 2), 2),
              d = DigitsValue(t.substr(8, 2), 2);
    if (!IsCalendarDate(y, m, d)) return false;
    year = y;
    month = m;
    day = d;
    return true;
}

std::string PeriodDateForSql(std::string_view typed) {
    const std::string_view text = Trimmed(typed);
    int y = 0, m = 0, d = 0;
    // The regional form is tried first, so a text that fits both forms is read the regional way.
    if (!ParseRegionalDate(text, y, m, d) && !ParseIsoDate(text, y, m, d)) {
        const RegionalSettings& r = Regional();
        std::string form;
        // A '/' in the format is shown as the separator the user actually types.
        for (char c : r.shortDateFormat) form += c == '/' ? r.dateSeparator : c;
        // The comparison is exact, so a format such as "yyyy-MM-dd" still gets the suffix.
        if (form != "yyyy-mm-dd") form += " or yyyy-mm-dd";
        throw InputError("'" + std::string(typed) + "' is not a date: give it as " + form);
    }
    char buf[16];
    // Always the zero-padded ISO form, e.g. 2024-03-05, however the date was typed.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

// True for serial values from 0001-01-01 up to the end of 9999-12-31; false for NaN.
bool IsValidDateValue(double date) {
    int y, m, d;
    return DecodeDate(date, y, m, d);
}

// February's length follows the current year as Today gives it; a bad month gives 0.
int DaysInMonth(int month) { return MonthDays(CurrentYear(), month); }

int DayDifference(double a, double b) {
    const double x = b - a;
    // A difference that is not finite or lies beyond ±2e9 days gives 0, which keeps the cast below
    // inside int.
    if (!std::isfinite(x) || std::fabs(x) > 2e9) return 0;
    double whole = std::floor(x);
    const double rest = x - whole;
    // Rounds to the nearest whole day, with halves going to the even neighbour: 2.5 gives 2, 3.5
    // gives 4 and -0.5 gives 0.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
    return static_cast<int>(whole);
}

int DayOfWeek(double date) {
    // Day 0, 1899-12-30, was a Saturday.
    const long long day = static_cast<long long>(std::floor(date));
    // Sunday is 1 and Saturday is 7: day 0 gives ((−1 % 7) + 7) % 7 + 1 = 7. Adding 7 before the
    // second modulo keeps negative serials in range.
    return static_cast<int>(((day - 1) % 7 + 7) % 7) + 1;
}

int IsoWeekNumber(double date) {
    // The week belongs to the year of its Thursday, and counts from that year's first one.
    const double day = std::floor(date);
    const int mondayFirst = (DayOfWeek(day) + 5) % 7;  // Monday 0 .. Sunday 6
    // This is the Thursday of the same Monday-to-Sunday week. For example, 2021-01-01, a Friday,
    // has its Thursday on 2020-12-31, which is 365 days after 2020-01-01, so it falls in week 365
    // / 7 + 1 = 53 of 2020.
    const double thursday = day - mondayFirst + 3;
    int year, month, dayOfMonth;
    DecodeDate(thursday, year, month, dayOfMonth);
    return static_cast<int>(thursday - EncodeDate(year, 1, 1)) / 7 + 1;
}

std::string WeekdayName(double date) {
    // The non-ASCII letters are written as Windows-1252 byte escapes, so the names need no
    // conversion; index 0 is Monday.
    static const char* const names[] = {"M\xE5ndag", "Tisdag", "Onsdag", "Torsdag",
                                        "Fredag",   "L\xF6rdag", "S\xF6ndag"};
    if (!IsValidDateValue(date)) return {};
    // Day 0, 1899-12-30, was a Saturday.
    const long long day = static_cast<long long>(std::floor(date));
    // Day 0, a Saturday, lands on index 5.
    return names[((day + 5) % 7 + 7) % 7];
}

double EncodeDate(int year, int month, int day) {
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                               kEpochOffset);
}

bool DecodeDate(double date, int& year, int& month, int& day) {
    // The bounds are computed once. The upper bound is exclusive, so any time of day on 9999-12-31
    // still decodes; NaN fails the negated comparison.
    static const double first = EncodeDate(1, 1, 1), last = EncodeDate(9999, 12, 31) + 1;
    if (!(date >= first && date < last)) return false;
    // floor keeps a time on a negative serial on its own day: -0.25 is 1899-12-29 at 18:00.
    CivilFromDays(static_cast<long long>(std::floor(date)) + kEpochOffset, year, month, day);
    return true;
}

// For example, 12:00 is 0.5.
double EncodeTime(int hour, int minute, int second) { return (hour * 3600 + minute * 60 + second) / 86400.0; }

void DecodeTime(double dateTime, int& hour, int& minute, int& second) {
    double fraction = std::isfinite(dateTime) ? dateTime - std::floor(dateTime) : 0;
    // Rounding to the nearest second can reach 86400, which the modulo turns into 00:00:00; a
    // non-finite value reads as midnight.
    long long seconds = std::llround(fraction * 86400.0) % 86400;
    hour = static_cast<int>(seconds / 3600);
    minute = static_cast<int>(seconds / 60 % 60);
    second = static_cast<int>(seconds % 60);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

namespace {
std::optional<double>& FixedToday() {
    // Empty until SetToday gives a value, so Today reads the clock.
    static std::optional<double> date;
    return date;
}
}  // namespace

// Passing std::nullopt goes back to the clock. Only Today reads this value, and through it
// CheckDate and CurrentYear; Now and CheckTime's empty entry read the clock directly.
void SetToday(std::optional<double> date) { FixedToday() = date; }

double Today() {
    if (FixedToday()) return *FixedToday();
    const std::tm now = LocalNow();
    return EncodeDate(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
}

// The local date plus the local time, to the second.
double Now() {
    const std::tm now = LocalNow();
    return EncodeDate(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday) +
           EncodeTime(now.tm_hour, now.tm_min, now.tm_sec);
}

}  // namespace vandrel
