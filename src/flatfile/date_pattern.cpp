/*
 * Turns a date-time into text by a pattern of letter runs, and reads column values as date-times
 * to feed that. FormatMoment walks the pattern once. It takes each run of one letter, in either
 * case, as a token and appends the matching part of the moment, with names and separators from the
 * process regional settings. The two-argument form only supplies the process date separator.
 * FormatMomentColumn tries a stored date-time, then a parsed date-time text, then a clock text,
 * and otherwise returns the text unchanged. LocalNow gives the moment an export stamps as its
 * start.
 */
#include "flatfile/date_pattern.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "common/regional.h"
#include "db/result_columns.h"

namespace vandrel::flatfile {
namespace {

// "%0*d" pads with zeros up to width: Digits(7, 2) gives "07", while width 1 gives the bare
// number, so Digits(12, 1) is "12".
std::string Digits(int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

// ASCII letters only, so that "YYYY" and "yyyy" form the same token.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Sunday = 0, as the regional day names are kept.
int Weekday(const db::DateTime& m) {
    using namespace std::chrono;
    const year_month_day ymd{year{m.year}, month{static_cast<unsigned>(m.month)}, day{static_cast<unsigned>(m.day)}};
    return static_cast<int>(weekday{sys_days{ymd}}.c_encoding());
}

}  // namespace

std::string FormatMoment(std::string_view pattern, const db::DateTime& moment) {
    return FormatMoment(pattern, moment, Regional().dateSeparator);
}

std::string FormatMoment(std::string_view pattern, const db::DateTime& moment, char dateSeparator) {
    const RegionalSettings& r = Regional();
    std::string out;
    char lastLetter = 0;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // An unclosed quote takes the rest of the pattern as text; i then passes the end and the
        // loop stops. A quote of the same kind cannot appear inside the text, since the first one
        // ends it.
        if (c == '"' || c == '\'') {
            const std::size_t close = pattern.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        char token = Upper(c);
        std::size_t count = 1;
        // Only letters form runs and set lastLetter. "/", ":" and any other sign count as one
        // character each and leave lastLetter alone, so in "hh:mm" the colon does not hide the
        // hour from the minutes.
        if (token >= 'A' && token <= 'Z') {
            while (i + count < pattern.size() && Upper(pattern[i + count]) == token) ++count;
            // "m" right after an hour means minutes ("hh:mm").
            if (token == 'M' && lastLetter == 'H') token = 'N';
            lastLetter = token;
        }
        // A run of two or more pads numbers to two digits, and a single letter gives no padding:
        // "d" on the 5th gives "5", "dd" gives "05".
        const int width = count >= 2 ? 2 : 1;
        switch (token) {
            // Three letters count as four digits: 2024 gives "24" with "yy" and "2024" with "yyy"
            // or "yyyy".
            case 'Y': out += count <= 2 ? Digits(moment.year % 100, 2) : Digits(moment.year, 4); break;
            case 'M':
                // The names are indexed by month - 1, so the moment's month is taken as 1 to 12.
                if (count >= 4) out += r.longMonthNames[moment.month - 1];
                else if (count == 3) out += r.shortMonthNames[moment.month - 1];
                else out += Digits(moment.month, width);
                break;
            case 'D':
                if (count >= 4) out += r.longDayNames[Weekday(moment)];
                else if (count == 3) out += r.shortDayNames[Weekday(moment)];
                else out += Digits(moment.day, width);
                break;
            case 'H': out += Digits(moment.hour, width); break;
            case 'N': out += Digits(moment.minute, width); break;
            case 'S': out += Digits(moment.second, width); break;
            // One or two z's write the milliseconds unpadded (45 ms gives "45"); three or more pad
            // to three digits ("045").
            case 'Z': out += Digits(moment.millisecond, count >= 3 ? 3 : 1); break;
            case '/': out += dateSeparator; break;
            case ':': out += r.timeSeparator; break;
            // Letters with no meaning are copied as their whole run ("T" stays "T"); for any other
            // sign, count is 1.
            default: out.append(pattern.substr(i, count));
        }
        i += count;
    }
    return out;
}

std::string FormatMomentColumn(const db::Field& field, std::string_view pattern, char dateSeparator) {
    const db::Value& value = field.AsVariant();
    // A stored date-time is formatted directly; anything else is read through its text.
    if (value.type == db::Value::Type::DateTime) return FormatMoment(pattern, value.dateTime, dateSeparator);
    const std::string text = field.AsString();
    db::DateTime moment;
    if (db::ParseDateTimeText(text, moment)) return FormatMoment(pattern, moment, dateSeparator);
    // A clock text "9:30", "09:30" or "09:30:15".
    int hour = 0, minute = 0, second = 0;
    char colon1 = 0, colon2 = 0;
    // Reads two digits, a character, two digits, a character and two digits at most: "9:30" stops
    // after three items, "09:30:15" fills all five.
    const int read = std::sscanf(text.c_str(), "%2d%c%2d%c%2d", &hour, &colon1, &minute, &colon2, &second);
    // Any other count, a separator other than a colon, or a value out of the clock's range, such
    // as "24:00", falls through to the text as it is.
    if ((read == 3 || read == 5) && colon1 == ':' && (read == 3 || colon2 == ':') && hour < 24 && minute < 60 &&
        second < 60 && hour >= 0 && minute >= 0 && second >= 0) {
        moment.hour = hour;
        moment.minute = minute;
        // With three items the seconds are zero, so "9:30" in "hh:mm:ss" gives "09:30:00", with
        // the regional time separator in place of each colon.
        moment.second = read == 5 ? second : 0;
        return FormatMoment(pattern, moment, dateSeparator);
    }
    return text;
}

db::DateTime LocalNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    // localtime_r is the POSIX re-entrant form. tm_year counts from 1900 and tm_mon from 0, hence
    // the corrections below.
    localtime_r(&t, &tm);
    db::DateTime m;
    m.year = tm.tm_year + 1900;
    m.month = tm.tm_mon + 1;
    m.day = tm.tm_mday;
    m.hour = tm.tm_hour;
    m.minute = tm.tm_min;
    m.second = tm.tm_sec;
    // The milliseconds come from the same clock reading as the seconds, as the remainder of the
    // milliseconds since the epoch.
    m.millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return m;
}

}  // namespace vandrel::flatfile
