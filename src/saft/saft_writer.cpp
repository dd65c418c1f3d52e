/*
 * Turns numbers, dates, times and texts into the forms the SAF-T file holds, and writes its lines
 * through one XML line writer. DecimalPointText renders a double from its 15 significant digits
 * with no exponent, rounding first when asked. The writer's value helpers choose the strict or
 * loose form of each value from the flag fixed at construction, and convert Windows-1252 text to
 * escaped UTF-8. Start also fires the single watched-tag callback, so a caller can count elements
 * as they are written.
 */
#include "saft/saft_writer.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "common/codec.h"
#include "common/dates.h"
#include "common/regional.h"
#include "common/text.h"
#include "saft/saft_export.h"

namespace vandrel::saft {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string IsoDate(int y, int m, int d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

}  // namespace

// ---- Numbers ------------------------------------------------------------------------------

std::string DecimalPointText(double value, int maxDecimals) {
    // NaN is the only value unequal to itself, so zero and NaN both print as "0".
    if (value == 0 || value != value) return "0";
    // The 15 significant digits and the decimal exponent of the value.
    // The same digits printf's "%.14e" gives, without its cost on a year of amounts.
    char buf[64];
    // One leading digit plus 14 decimals gives the 15 digits, e.g. 1234.5 becomes
    // "1.23450000000000e+03".
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string_view s(buf, static_cast<std::size_t>(written.ptr - buf));
    const bool negative = s.front() == '-';
    if (negative) s.remove_prefix(1);
    const std::size_t e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e))
        if (IsDigit(c)) digits += c;
    // The exponent plus one counts the integer digits: e+03 gives 4, while 0.0123 (e-02) gives -1,
    // meaning one zero between the point and the digits.
    int intDigits = std::atoi(std::string(s.substr(e + 1)).c_str()) + 1;  // digits before the point

    if (maxDecimals >= 0) {
        const int keep = intDigits + maxDecimals;  // significant digits that stay
        if (keep < static_cast<int>(digits.size())) {
            // A negative keep means the value lies wholly past the kept decimals, e.g. 0.0004 at 2
            // decimals has intDigits -3 and keep -1.
            if (keep < 0) return "0";
            // Rounding works on the magnitude only, so halves go away from zero; the sign is put
            // back when the text is built.
            const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
            digits.resize(static_cast<std::size_t>(keep));
            if (up) {
                int i = keep - 1;
                while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
                    digits[static_cast<std::size_t>(i--)] = '0';
                if (i >= 0) {
                    ++digits[static_cast<std::size_t>(i)];
                } else {
                    // A carry through all nines adds a leading 1: 9.996 at 2 decimals turns "999"
                    // into "000", then "1000" with 2 integer digits, and prints "10".
                    digits.insert(digits.begin(), '1');
                    ++intDigits;
                }
            }
        }
    }
    // No trailing zeros after the point (zeros of the integer part are put back below).
    while (!digits.empty() && digits.back() == '0' && static_cast<int>(digits.size()) > intDigits)
        digits.pop_back();
    // When everything has rounded away (digits empty, as for 0.004 at 2 decimals, or all zeros),
    // the result is "0" and never "-0".
    if (digits.find_first_not_of('0') == std::string::npos) return "0";

    std::string out = negative ? "-" : "";
    // Below 1 the digits start -intDigits zeros after the point.
    if (intDigits <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-intDigits), '0');
        out += digits;
    } else if (static_cast<int>(digits.size()) <= intDigits) {
        out += digits;
        out.append(static_cast<std::size_t>(intDigits) - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(intDigits));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(intDigits));
    }
    return out;
}


// ---- Writer -------------------------------------------------------------------------------

SaftWriter::SaftWriter(std::ostream& out) : SaftWriter(out, Settings().schemaStrict) {}

SaftWriter::SaftWriter(std::ostream& out, bool schemaStrict) : lines_(out), strict_(schemaStrict) {}

void SaftWriter::Line(std::string_view line) { lines_.Line(line); }

void SaftWriter::Start(std::string_view tag) {
    lines_.Start(0, tag);
    // The callback runs after the start tag has been written.
    if (watchedStarted_ && tag == watchedTag_) watchedStarted_();
}

// Only one tag is watched at a time; a later call replaces the earlier tag and callback.
void SaftWriter::WatchStart(std::string_view tag, std::function<void()> started) {
    watchedTag_ = std::string(tag);
    watchedStarted_ = std::move(started);
}

void SaftWriter::End(std::string_view tag) { lines_.End(0, tag); }

void SaftWriter::Element(std::string_view tag, const XmlText& value) { lines_.Element(0, tag, value); }

void SaftWriter::Element(std::string_view tag, const char* literal) { lines_.Element(0, tag, literal); }

std::string SaftWriter::First(std::string_view text, std::size_t n) {
    return std::string(text.substr(0, n));
}

std::string SaftWriter::Fit(std::string_view text, std::size_t schemaLength) const {
    return strict_ ? First(text, schemaLength) : std::string(text);
}

XmlText SaftWriter::U(std::string_view cp1252) const { return {XmlEscape(AnsiToUtf8(cp1252))}; }

XmlText SaftWriter::U(std::string_view cp1252, std::size_t schemaLength) const {
    return U(Fit(cp1252, schemaLength));
}

XmlText SaftWriter::Plain(std::string_view cp1252) const {
    return {XmlEscape(Cp1252ToUtf8(cp1252))};
}

XmlText SaftWriter::Plain(std::string_view cp1252, std::size_t schemaLength) const {
    return Plain(Fit(cp1252, schemaLength));
}

// Loose mode passes -1, so all 15 significant digits are kept.
XmlText SaftWriter::Amount(double value) const { return {DecimalPointText(value, strict_ ? 2 : -1)}; }

XmlText SaftWriter::Quantity(double value) const {
    return {DecimalPointText(value, strict_ ? 6 : -1)};
}

XmlText SaftWriter::Integer(std::int64_t value) const { return {std::to_string(value)}; }

XmlText SaftWriter::Date(std::string_view text) const {
    if (strict_) {
        // The regional short date is tried before ISO, so a text both could read takes the
        // regional meaning; a text neither reads is written as it stands.
        const std::string_view date = text.substr(0, text.find(' '));
        int y = 0, m = 0, d = 0;
        if (ParseRegionalDate(date, y, m, d) || ParseIsoDate(date, y, m, d))
            return {IsoDate(y, m, d)};
    }
    return Plain(text);
}

XmlText SaftWriter::Time(std::string_view text) const {
    if (strict_) {
        // Hours, minutes and optional seconds, whatever separates them.
        int parts[3] = {0, 0, 0};
        int count = 0;
        std::size_t p = 0;
        // Each pass reads a group of one or two digits and then skips one separator. A digit right
        // after two digits, or any character after the third group, rejects the text: "9.5" gives
        // 09:05:00, while "123" fails.
        bool ok = !text.empty();
        while (ok && p < text.size() && count < 3) {
            int v = 0, n = 0;
            while (p < text.size() && IsDigit(text[p]) && n < 2) {
                v = v * 10 + (text[p++] - '0');
                ++n;
            }
            if (n == 0) ok = false;
            parts[count++] = v;
            if (p < text.size()) {
                if (IsDigit(text[p]) || count == 3) ok = false;
                ++p;
            }
        }
        // Any failed check falls through to Plain, which writes the text unchanged.
        if (ok && p == text.size() && count >= 2 && parts[0] < 24 && parts[1] < 60 && parts[2] < 60) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", parts[0], parts[1], parts[2]);
            return {buf};
        }
    }
    return Plain(text);
}

const char* SaftWriter::ReportTypeText(bool zReport) const {
    if (strict_) return zReport ? "Z report" : "X report";
    return zReport ? "Z Rapport" : "X Rapport";
}

}  // namespace vandrel::saft
