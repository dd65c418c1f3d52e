#include "common/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "common/codec.h"
#include "common/errors.h"
#include "common/regional.h"

namespace vandrel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Every occurrence replaced in one left-to-right pass; the replacement is not searched again.
void ReplaceInOnePass(std::string_view oldText, std::string& text, std::string_view newText) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(oldText); at != std::string::npos; at = text.find(oldText, from)) {
        out.append(text, from, at - from);
        out.append(newText);
        from = at + oldText.size();
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

std::string WithoutChars(std::string_view text, std::string_view drop) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (drop.find(c) == std::string_view::npos) out += c;
    return out;
}

}  // namespace

// ---- Splitting and replacing ------------------------------------------------------------

void ReplaceText(std::string_view oldText, std::string& text, std::string_view newText, bool all) {
    if (oldText.empty()) return;
    // Line breaks and tabs are swapped in one pass: replacing CR by CR LF, or a text by TAB
    // inside tab-separated data, must not feed its own result back into the search.
    if (oldText == "\r" || oldText == "\n" || newText == "\t") {
        ReplaceInOnePass(oldText, text, newText);
        return;
    }
    // A new text that holds the old one would be found again forever.
    if (all && newText.find(oldText) != std::string_view::npos) {
        ReplaceInOnePass(oldText, text, newText);
        return;
    }
    std::size_t at = text.find(oldText);
    if (at == std::string::npos) return;
    text.replace(at, oldText.size(), newText);
    if (!all) return;
    // Searching again from the beginning finds occurrences the replacement has joined
    // together ("aaa" less "aa" becomes "a", then nothing). No occurrence can start more than
    // one old-text length before the last replacement, since it would have been found first,
    // so the search resumes there.
    // A pair whose replacements keep making new occurrences ("\xFF\0" by "\0\0f\xFF\xFF\xFF")
    // would grow the text without end: past a generous bound the rest goes in one pass.
    std::size_t replacements = 1;
    const std::size_t limit = 16 * (text.size() + 256);
    for (;;) {
        const std::size_t from = at >= oldText.size() ? at - oldText.size() + 1 : 0;
        at = text.find(oldText, from);
        if (at == std::string::npos) return;
        text.replace(at, oldText.size(), newText);
        if (++replacements > limit || text.size() > limit) {
            ReplaceInOnePass(oldText, text, newText);
            return;
        }
    }
}

std::string GetField(std::string_view text, int n, char separator) {
    if (n < 1) return {};
    std::size_t start = 0;
    for (int field = 1; field < n; ++field) {
        const std::size_t next = text.find(separator, start);
        if (next == std::string_view::npos) return {};
        start = next + 1;
    }
    const std::size_t end = text.find(separator, start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

int CountChar(char c, std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), c));
}

std::string TrimTrailingSpace(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0) {
        const char c = text[end - 1];
        if (c != '\t' && c != '\n' && c != '\f' && c != '\r' && c != ' ') break;
        --end;
    }
    return std::string(text.substr(0, end));
}

// ---- Cleaning and escaping --------------------------------------------------------------

namespace {
bool IsAllowedChar(unsigned char c) {
    return c == 32 || c == 40 || c == 41 || (c >= 43 && c <= 46) || (c >= 48 && c <= 58) ||
           (c >= 64 && c <= 91) || c == 93 || c == 95 || (c >= 97 && c <= 123) || c == 125 ||
           (c >= 196 && c <= 198) || c == 214 || c == 216 || (c >= 228 && c <= 230) || c == 246 ||
           c == 248;
}
}  // namespace

std::string StripDisallowedChars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (IsAllowedChar(static_cast<unsigned char>(c))) out += c;
    return out;
}

std::string AnsiToUtf8(std::string_view text) {
    std::string out;
    for (char c : StripDisallowedChars(text)) {
        const char32_t cp = Cp1252ToCodePoint(static_cast<unsigned char>(c));
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::string BalanceQuotes(std::string_view text) {
    const int quotes = CountChar('"', text);
    if (quotes == 1) return WithoutChars(text, "\"");
    std::string out(text);
    if (quotes % 2 == 1) out += '"';
    return out;
}

std::string SanitizeFieldText(std::string_view text) { return BalanceQuotes(WithoutChars(text, "'`")); }

std::string CleanFieldText(char separator, std::string_view text) {
    const char drop[] = {'\'', separator, '`', '\t'};
    return TrimTrailingSpace(BalanceQuotes(WithoutChars(text, std::string_view(drop, sizeof drop))));
}

std::string NullIfEmpty(std::string_view text) { return text.empty() ? std::string("Null") : std::string(text); }

std::string JsonEscape(std::string_view text) {
    std::string s(text);
    ReplaceInOnePass("\\", s, "\\\\");
    ReplaceInOnePass("\r\n", s, "\\n");
    ReplaceInOnePass("\"", s, "\\\"");
    ReplaceInOnePass("/", s, "\\/");
    ReplaceInOnePass("\t", s, "\\t");
    // A lone CR or LF, or any other control character, cannot stand raw inside a JSON
    // string: it would make the whole document unreadable.
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

std::string DecodeNordicText(std::string_view text) {
    // Entities first, "&amp;" last so that "&amp;auml;" stays the text "&auml;".
    static const std::pair<std::string_view, std::string_view> kReplacements[] = {
        {"&auml;", "\xE4"}, {"&Auml;", "\xC4"}, {"&aring;", "\xE5"}, {"&Aring;", "\xC5"},
        {"&ouml;", "\xF6"}, {"&Ouml;", "\xD6"}, {"&amp;", "&"},
        {"\xC3\xB6", "\xF6"}, {"\xC3\x84", "\xC4"}, {"\xC3\xA4", "\xE4"}, {"\xC3\xA5", "\xE5"},
        {"\xC3\xA9", "\xE9"},
    };
    std::string s(text);
    for (const auto& [from, to] : kReplacements) ReplaceInOnePass(from, s, to);
    return s;
}

std::string XmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                // XML 1.0 cannot hold the control characters other than tab, LF and CR, not
                // even as references: a value with one (a stray backspace in a customer
                // number) would make the whole file ill-formed, so they are dropped.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
                out += c;
        }
    }
    return out;
}

std::string SqlNumber(std::string_view text, std::string_view what) {
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (digits.empty() || !IsAllDigits(digits))
        throw Error(ErrorKind::Other, std::string(what) + " '" + std::string(text) + "' is not a number");
    return std::string(text);
}

std::string SqlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

std::string SqlQuoted(std::string_view text) {
    std::string quoted(1, '\'');
    quoted += SqlEscape(text);
    quoted += '\'';
    return quoted;
}

// ---- Numbers and amounts ----------------------------------------------------------------

namespace {

// A non-negative decimal number: digits without leading zeros (empty for zero) and the
// number of them that stand before the decimal point (may be negative or exceed the count).
struct Decimal {
    std::string digits;
    int point = 0;
    bool IsZero() const { return digits.empty(); }
};

// The magnitude of a finite value to 15 significant digits. Rounding works on this text, so
// that 2.675 (held in binary as 2.67499999...) rounds as written, to 2.68, and sums that
// collected binary noise round as the amounts they stand for.
Decimal ToDecimal(double value) {
    Decimal d;
    value = std::fabs(value);
    if (value == 0) return d;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));  // d.ddddddddddddddde+XX
    const std::size_t e = s.find('e');
    for (char c : s.substr(0, e))
        if (IsDigit(c)) d.digits += c;
    int exponent = 0;
    std::string_view exp = s.substr(e + 1);
    if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    d.point = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Keeps `keep` leading digits, the rest rounded half away from zero.
void RoundToDigits(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.point = 0;
}

void RoundToDecimals(Decimal& d, int decimals) { RoundToDigits(d, d.point + decimals); }

std::string IntegerDigits(const Decimal& d) {
    if (d.point <= 0) return {};
    std::string s = d.digits.substr(0, static_cast<std::size_t>(std::min<int>(d.point, static_cast<int>(d.digits.size()))));
    s.append(static_cast<std::size_t>(d.point) - s.size(), '0');
    return s;
}

std::string FractionDigits(const Decimal& d, int decimals) {
    std::string s;
    for (int i = 0; i < decimals; ++i) {
        const int at = d.point + i;
        s += (at >= 0 && at < static_cast<int>(d.digits.size())) ? d.digits[static_cast<std::size_t>(at)] : '0';
    }
    return s;
}

// What one section of a pattern asks for.
struct PatternSection {
    int integerPlaces = 0;   // "0" and "#" before the decimal position
    int forcedInteger = 0;   // of them, those from the first "0" on
    int decimals = 0;        // "0" and "#" after the decimal position
    int forcedDecimals = 0;  // up to and including the last "0" after it
    bool grouping = false;
    bool scientific = false;
};

// Length of an exponent marker at `i` ("E+00" and the like): 0 when there is none.
std::size_t ExponentMarker(std::string_view s, std::size_t i) {
    if (i + 2 >= s.size() || (s[i] != 'E' && s[i] != 'e') || (s[i + 1] != '+' && s[i + 1] != '-') ||
        s[i + 2] != '0')
        return 0;
    std::size_t n = 2;
    while (i + n < s.size() && s[i + n] == '0') ++n;
    return n;
}

PatternSection ScanSection(std::string_view s) {
    PatternSection p;
    bool afterPoint = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            const std::size_t close = s.find(c, i + 1);
            if (close == std::string_view::npos) break;
            i = close;
        } else if (c == '0' || c == '#') {
            if (!afterPoint) {
                ++p.integerPlaces;
                if (c == '0' || p.forcedInteger > 0) ++p.forcedInteger;
            } else {
                ++p.decimals;
                if (c == '0') p.forcedDecimals = p.decimals;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (c == ',' && !afterPoint) {
            p.grouping = true;
        } else if (ExponentMarker(s, i) > 0) {
            p.scientific = true;
            break;  // placeholders after the exponent are plain text
        }
    }
    return p;
}

std::string ExponentText(char marker, char signMode, int exponent, std::size_t places) {
    std::string out(1, marker);
    if (exponent < 0)
        out += '-';
    else if (signMode == '+')
        out += '+';
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (digits.size() < places) digits.insert(0, places - digits.size(), '0');
    return out + digits;
}

// Writes the section with the digits already worked out: the integer digits (padded to the
// forced places, extra digits going to the first place), the fraction digits and, for
// scientific sections, the exponent.
std::string ApplySection(std::string_view s, const PatternSection& p, const std::string& integer,
                         const std::string& fraction, int exponent) {
    const RegionalSettings& regional = Regional();
    std::string out;
    const int n = static_cast<int>(integer.size());
    auto putDigit = [&](int k) {
        out += integer[static_cast<std::size_t>(k)];
        const int after = n - 1 - k;
        if (p.grouping && !p.scientific && after > 0 && after % 3 == 0) out += regional.thousandSeparator;
    };
    int integerPlace = 0;
    std::size_t fractionPlace = 0;
    bool afterPoint = false;
    bool exponentDone = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            const std::size_t close = s.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? s.size() : close;
            out.append(s.substr(i + 1, end - i - 1));
            i = end;
        } else if ((c == '0' || c == '#') && !exponentDone) {
            if (!afterPoint) {
                if (integerPlace == 0)
                    for (int k = 0; k < n - p.integerPlaces; ++k) putDigit(k);
                const int k = integerPlace + n - p.integerPlaces;
                if (k >= 0) putDigit(k);
                ++integerPlace;
            } else if (fractionPlace < fraction.size()) {
                out += fraction[fractionPlace++];
            }
        } else if (c == '.' && !afterPoint && !exponentDone) {
            afterPoint = true;
            if (p.integerPlaces == 0)
                for (int k = 0; k < n; ++k) putDigit(k);
            if (!fraction.empty()) out += regional.decimalSeparator;
        } else if (c == ',' && !afterPoint && !exponentDone) {
            // grouping switch, not written
        } else if (std::size_t marker = exponentDone ? 0 : ExponentMarker(s, i); marker > 0) {
            out += ExponentText(c, s[i + 1], exponent, marker - 2);
            exponentDone = true;
            i += marker - 1;
        } else {
            out += c;
        }
    }
    return out;
}


}  // namespace

std::string GeneralNumberText(double value) {
    if (!std::isfinite(value)) return {};
    Decimal d = ToDecimal(value);
    if (d.IsZero()) return "0";
    const char sep = Regional().decimalSeparator;
    std::string out = value < 0 ? "-" : "";
    if (d.point > 15 || d.point < -4) {
        out += d.digits[0];
        if (d.digits.size() > 1) out += sep + d.digits.substr(1);
        return out + ExponentText('E', '-', d.point - 1, 1);
    }
    const std::string integer = IntegerDigits(d);
    out += integer.empty() ? "0" : integer;
    const int decimals = static_cast<int>(d.digits.size()) - d.point;
    if (decimals > 0) out += sep + FractionDigits(d, decimals);
    return out;
}

namespace {

// Formats a magnitude with one section; `isZero` tells whether it rounded to zero.
std::string FormatWithSection(std::string_view section, double magnitude, bool& isZero) {
    const PatternSection p = ScanSection(section);
    Decimal d = ToDecimal(magnitude);
    int exponent = 0;
    if (p.scientific) {
        RoundToDigits(d, std::max(1, p.integerPlaces + p.decimals));
        if (!d.IsZero()) {
            exponent = d.point - p.integerPlaces;
            d.point = p.integerPlaces;
        }
    } else {
        RoundToDecimals(d, p.decimals);
    }
    isZero = d.IsZero();
    std::string integer = IntegerDigits(d);
    if (static_cast<int>(integer.size()) < p.forcedInteger)
        integer.insert(0, static_cast<std::size_t>(p.forcedInteger) - integer.size(), '0');
    std::string fraction = FractionDigits(d, p.decimals);
    while (static_cast<int>(fraction.size()) > p.forcedDecimals && fraction.back() == '0') fraction.pop_back();
    return ApplySection(section, p, integer, fraction, exponent);
}

std::vector<std::string_view> SplitSections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    for (std::size_t i = 0; i < pattern.size() && sections.size() < 2; ++i) {
        const char c = pattern[i];
        if (c == '"' || c == '\'') {
            const std::size_t close = pattern.find(c, i + 1);
            if (close == std::string_view::npos) break;
            i = close;
        } else if (c == ';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    // The third section runs to the end, or to a fourth that is ignored.
    std::string_view last = pattern.substr(std::min(start, pattern.size()));
    if (sections.size() == 2) last = SplitSections(last).front();
    sections.push_back(last);
    return sections;
}

}  // namespace

std::string FormatAmount(std::string_view pattern, double value) {
    // The bound is on the magnitude: a large negative amount is no more a shop's amount than
    // a large positive one, and would otherwise come out as hundreds of digits.
    if (std::fabs(value) > 1e11 || !std::isfinite(value)) return {};
    const std::vector<std::string_view> sections = SplitSections(pattern);
    const std::string_view positive = sections[0];
    const std::string_view negative = sections.size() > 1 ? sections[1] : std::string_view();
    const std::string_view zero = sections.size() > 2 ? sections[2] : std::string_view();
    if (positive.empty()) return GeneralNumberText(value);

    bool isZero = value == 0;
    std::string text;
    if (!isZero) {
        const bool ownNegative = value < 0 && !negative.empty();
        text = FormatWithSection(ownNegative ? negative : positive, std::fabs(value), isZero);
        if (value < 0 && !ownNegative) text.insert(0, 1, '-');
    }
    // Zero, and whatever rounds to zero, is written by the zero section, or else by the
    // positive one without a sign: never "-0,00".
    if (isZero) text = FormatWithSection(zero.empty() ? positive : zero, 0.0, isZero);
    return text;
}

std::string DecimalText(std::string_view text) {
    if (text.empty()) return "0";
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

std::string KeepNumberChars(std::string_view text, bool keepPercent) {
    std::string built;
    for (char c : text) {
        if (IsDigit(c)) {
            built += c;
        } else if (c == '+' || c == '-') {
            built.insert(0, 1, c);
        } else if (c == '.' || c == ',') {
            if (built.empty()) built += '0';
            built += Regional().decimalSeparator;
        } else if (c == '%' && keepPercent) {
            built += c;
        }
    }
    return built;
}

bool IsNonZeroAmount(std::string_view text) {
    std::string rest = KeepNumberChars(text, false);
    if (rest.empty()) return false;
    // Both separators are read as the decimal point, so that "0.00" counts as zero whatever
    // the process decimal separator is.
    std::replace(rest.begin(), rest.end(), ',', '.');
    double value = 0;
    if (!TryParseNumber(rest, value)) return true;
    return value != 0;
}

bool IsAllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

double AbsValue(double value) { return value > 0 ? value : (value == 0 ? 0.0 : -value); }

double NegateValue(double value) { return value == 0 ? 0.0 : -value; }

bool TryParseNumber(std::string_view text, double& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const char sep = Regional().decimalSeparator;
    std::string s;
    bool sawDigit = false, sawPoint = false, sawExponent = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            sawDigit = true;
            s += c;
        } else if ((c == '+' || c == '-') && (i == 0 || text[i - 1] == 'e' || text[i - 1] == 'E')) {
            if (c == '-') s += c;
        } else if ((c == sep || c == '.') && !sawPoint && !sawExponent) {
            sawPoint = true;
            s += '.';
        } else if ((c == 'e' || c == 'E') && sawDigit && !sawExponent && i + 1 < text.size()) {
            sawExponent = true;
            s += 'e';
        } else {
            return false;
        }
    }
    if (!sawDigit || s.back() == 'e' || s.back() == '-') return false;
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// ---- Lists and SQL ----------------------------------------------------------------------

bool AddIfMissing(std::vector<std::string>& list, const std::string& text, bool add) {
    if (std::find(list.begin(), list.end(), text) != list.end()) return true;
    if (add) list.push_back(text);
    return false;
}

std::string ConvertDateCondition(std::string_view condition) { return std::string(condition); }

// ---- FixedPoint4 --------------------------------------------------------------------------

FixedPoint4 FixedPoint4::FromDouble(double value) {
    if (std::isnan(value)) return {};
    if (value >= 9.2e14) return {std::numeric_limits<std::int64_t>::max()};
    if (value <= -9.2e14) return {std::numeric_limits<std::int64_t>::min()};
    // Rounded on the decimal digits, halves away from zero, so 1.00005 gives 10001 units.
    Decimal d = ToDecimal(value);
    RoundToDecimals(d, 4);
    std::int64_t units = 0;
    const std::string integer = IntegerDigits(d) + FractionDigits(d, 4);
    for (char c : integer) units = units * 10 + (c - '0');
    return {value < 0 ? -units : units};
}

double FixedPoint4::ToDouble() const { return static_cast<double>(units) / 10000.0; }

}  // namespace vandrel

namespace vandrel {

double MoneySum(double value) { return FixedPoint4::FromDouble(value).ToDouble(); }

}  // namespace vandrel
