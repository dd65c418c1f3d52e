/*
 * Keeps one process-wide RegionalSettings object, built on first use from the Swedish defaults,
 * and writes dates and times from its current pattern and separators. ResetRegionalSettings
 * assigns into that same object, so references already taken from Regional() stay valid.
 */
#include "common/regional.h"

#include <cstdio>

#include "common/codec.h"

namespace vandrel {
namespace {

RegionalSettings MakeSwedish() {
    RegionalSettings s;
    // The names above are written in UTF-8 source; the library keeps Windows-1252.
    for (auto& n : s.longDayNames) n = Utf8ToCp1252(n);
    for (auto& n : s.shortDayNames) n = Utf8ToCp1252(n);
    return s;
}

std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

}  // namespace

RegionalSettings& Regional() {
    static RegionalSettings settings = MakeSwedish();
    return settings;
}

void ResetRegionalSettings() { Regional() = MakeSwedish(); }

std::string ShortDateText(int year, int month, int day) {
    const RegionalSettings& r = Regional();
    const std::string& f = r.shortDateFormat;
    std::string out;
    for (std::size_t i = 0; i < f.size();) {
        auto run = [&](char c) {
            std::size_t n = 0;
            while (i + n < f.size() && (f[i + n] | 0x20) == c) ++n;
            return n;
        };
        const char c = static_cast<char>(f[i] | 0x20);
        if (c == 'y') {
            const std::size_t n = run('y');
            char buf[16];
            // Runs of one or two give the last two digits (2024 with "yy" gives "24"); longer runs
            // give four.
            std::snprintf(buf, sizeof buf, n <= 2 ? "%02d" : "%04d", n <= 2 ? year % 100 : year);
            out += buf;
            i += n;
        } else if (c == 'm') {
            const std::size_t n = run('m');
            // "m" writes January as "1", "mm" as "01".
            out += n >= 2 ? TwoDigits(month) : std::to_string(month);
            i += n;
        } else if (c == 'd') {
            const std::size_t n = run('d');
            out += n >= 2 ? TwoDigits(day) : std::to_string(day);
            i += n;
        } else if (f[i] == '/') {
            out += r.dateSeparator;
            ++i;
        } else {
            out += f[i++];
        }
    }
    return out;
}

std::string LongTimeText(int hour, int minute, int second) {
    const char sep = Regional().timeSeparator;
    return TwoDigits(hour) + sep + TwoDigits(minute) + sep + TwoDigits(second);
}

ScopedDecimalSeparator::ScopedDecimalSeparator(char separator)
    : saved_(Regional().decimalSeparator) {
    Regional().decimalSeparator = separator;
}

ScopedDecimalSeparator::~ScopedDecimalSeparator() { Regional().decimalSeparator = saved_; }

}  // namespace vandrel
