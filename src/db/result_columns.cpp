/*
 * Holds the result-reading rules shared by the backends: which value kind a declared column type
 * gives, reading and writing date-time texts, and renaming repeated column names. The anonymous
 * helpers do the character-level work for the public functions. ParseDateTimeText accepts every
 * form that DateTimeStorageText writes for four-digit years, so a written date-time reads back as
 * the same DateTime.
 */
#include "db/result_columns.h"

#include <cctype>
#include <cstdio>
#include <strings.h>
#include <unordered_map>

namespace vandrel::db {
namespace {

// Stops at the first '(' so length and scale are dropped, skips bracket and double-quote quoting,
// upper-cases, then trims blanks at both ends.
std::string UpperBaseTypeName(const char* declaredType) {
    // "[decimal](18, 2)" → "DECIMAL"; "double precision" → "DOUBLE PRECISION".
    std::string name;
    for (const char* p = declaredType; *p && *p != '('; ++p) {
        if (*p == '[' || *p == ']' || *p == '"') continue;
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    return name;
}

// Reads exactly count digits starting at index at. It fails when the text ends first or any of
// them is not a digit.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

int DaysInMonth(int year, int month) {
    // month must already be 1 to 12, as ParseDateTimeText checks before indexing. By the leap
    // rule, 2024 and 2000 are leap years and 1900 is not.
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

ColumnKind KindOfDeclaredType(const char* declaredType) {
    if (!declaredType || !*declaredType) return ColumnKind::AsStored;
    const std::string base = UpperBaseTypeName(declaredType);
    if (base == "DATETIME" || base == "SMALLDATETIME" || base == "DATE" || base == "DATETIME2")
        return ColumnKind::DateTime;
    if (base == "MONEY" || base == "SMALLMONEY" || base == "DECIMAL" || base == "NUMERIC" ||
        base == "FLOAT" || base == "REAL" || base == "DOUBLE" || base == "DOUBLE PRECISION")
        return ColumnKind::Float;
    return ColumnKind::AsStored;
}

bool ParseDateTimeText(std::string_view t, DateTime& out) {
    DateTime d;
    d.hour = d.minute = d.second = d.millisecond = 0;
    // The positions are fixed, with dashes at 4 and 7, so '2024-3-5' is rejected.
    if (t.size() < 10 || t[4] != '-' || t[7] != '-') return false;
    if (!Digits(t, 0, 4, d.year) || !Digits(t, 5, 2, d.month) || !Digits(t, 8, 2, d.day)) return false;
    // The day is checked against the real month: '2023-02-29' fails while '2024-02-29' passes.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month)) return false;
    if (t.size() > 10) {
        // A time part needs at least 'hh:mm', so 16 characters with the separator at 10 and the
        // colon at 13. Seconds stay 0 when absent.
        if ((t[10] != ' ' && t[10] != 'T') || t.size() < 16 || t[13] != ':') return false;
        if (!Digits(t, 11, 2, d.hour) || !Digits(t, 14, 2, d.minute)) return false;
        if (t.size() > 16) {
            if (t[16] != ':' || !Digits(t, 17, 2, d.second)) return false;
            if (t.size() > 19) {
                // A dot must be followed by at least one digit.
                if (t[19] != '.' || t.size() == 20) return false;
                // Fractions beyond milliseconds are cut off, as SQL Server's datetime rounds them away.
                int scale = 100;
                // scale goes 100, 10, 1, then 0, so '.5' gives 500 ms and '.123456' gives 123,
                // with the digits after the third adding nothing.
                for (std::size_t i = 20; i < t.size(); ++i) {
                    if (t[i] < '0' || t[i] > '9') return false;
                    d.millisecond += (t[i] - '0') * scale;
                    scale /= 10;
                }
            }
        }
        // Ranges are checked only after every field is read. A date alone skips this block.
        if (d.hour > 23 || d.minute > 59 || d.second > 59) return false;
    }
    // out is written only on success, so a failed parse leaves the caller's value unchanged.
    out = d;
    return true;
}

std::string DateTimeStorageText(const DateTime& v) {
    // 32 bytes hold the longest form, 23 characters for a four-digit year, with its terminator.
    char buf[32];
    if (v.IsMidnight())
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", v.year, v.month, v.day);
    else if (v.millisecond == 0)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", v.year, v.month, v.day, v.hour,
                      v.minute, v.second);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", v.year, v.month, v.day,
                      v.hour, v.minute, v.second, v.millisecond);
    return buf;
}

void MakeColumnNamesUnique(std::vector<std::string>& names) {
    // Lower-case names given out so far, with the next suffix to try for each base name.
    std::unordered_map<std::string, int> taken;
    taken.reserve(names.size() * 2);
    for (auto& n : names) {
        std::string key = LowerAscii(n);
        // When the lower-cased name was seen before, fresh is false and it points at that name's
        // next suffix.
        auto [it, fresh] = taken.emplace(std::move(key), 1);
        if (fresh) continue;
        int& next = it->second;
        std::string candidate, candidateKey;
        // Example for ["Id", "id", "Id_1"]: "id" becomes "id_1" and that key is recorded. The
        // third column's key "id_1" is then taken, so it becomes "Id_1_1".
        do {
            candidate = n + "_" + std::to_string(next++);
            candidateKey = LowerAscii(candidate);
        } while (taken.count(candidateKey));
        // The generated name is recorded so that a later column written the same way is renamed in
        // turn.
        taken.emplace(std::move(candidateKey), 1);
        n = std::move(candidate);
    }
}

}  // namespace vandrel::db
