/*
 * Audits and repairs how dates are stored. On SQLite it finds values in declared date-time columns
 * that are not in the stored text form, decides which have exactly one date reading, and can
 * rewrite those in place. On any engine it counts rows whose date or key columns are NULL.
 * CheckStoredForms looks at every date-time column and every given table, CheckPeriodRows at the
 * given tables' date columns within one period, and FixStoredDates rewrites readable values inside
 * one transaction. All three use OddValues and UnambiguousDateReading, so the values a check
 * counts as fixable are the ones the fix rewrites.
 */
#include "db/stored_forms.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "common/codec.h"
#include "common/dates.h"
#include "common/errors.h"
#include "common/text.h"
#include "db/result_columns.h"

namespace vandrel::db {
namespace {

// The stored forms of db/schema/dates.md as an SQLite condition on column c: a date, or a
// date-time to the second or millisecond that is not midnight. The text reaches SQLite
// through the translation layer unchanged (its functions and GLOB are SQLite's own).
std::string StoredFormCondition(const std::string& c) {
    // The character classes bound each digit separately, not the whole field, so they check the
    // shape of the text.
    const std::string date = "[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]";
    const std::string time = "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]";
    // typeof must be 'text', so a number with the same digits is outside the form. Midnight
    // written with a time part is outside too, because the stored form of midnight is the bare
    // date.
    return "(typeof(" + c + ") = 'text' AND ((length(" + c + ") = 10 AND " + c + " GLOB '" + date + "')" +
           " OR (length(" + c + ") = 19 AND " + c + " GLOB '" + date + " " + time + "' AND substr(" + c +
           ", 12) <> '00:00:00')" + " OR (length(" + c + ") = 23 AND " + c + " GLOB '" + date + " " + time +
           ".[0-9][0-9][0-9]' AND substr(" + c + ", 12) <> '00:00:00.000')))";
}

ResultSet Rows(Session& session, const std::string& statement) { return session.connection().Run(statement, true); }

// Takes the first column of the first row. A Float result is truncated, and no rows gives 0.
std::int64_t Count(Session& session, const std::string& statement) {
    const ResultSet r = Rows(session, statement);
    if (r.rows.empty()) return 0;
    const Value v = r.rows[0][0];
    return v.type == Value::Type::Integer ? v.integer : static_cast<std::int64_t>(v.real);
}

bool TableExists(Session& session, const std::string& table) {
    try {
        // "where 1 = 0" returns no rows but still fails on a missing table. Any DatabaseError
        // counts as the table being absent.
        Rows(session, "select count(*) as Antal from " + table + " where 1 = 0");
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

// The date-time columns of every table, by their declared types.
std::vector<std::pair<std::string, std::string>> DateTimeColumns(Session& session) {
    std::vector<std::pair<std::string, std::string>> columns;
    const ResultSet r = Rows(session,
                             "select TABLE_NAME, COLUMN_NAME, DATA_TYPE from INFORMATION_SCHEMA.COLUMNS "
                             "order by TABLE_NAME, ORDINAL_POSITION");
    // Keeps the columns whose declared type maps to DateTime by the same rule the backends use
    // when reading results.
    for (const std::vector<Value>& row : r.rows)
        if (KindOfDeclaredType(row[2].text.c_str()) == ColumnKind::DateTime) columns.emplace_back(row[0].text, row[1].text);
    return columns;
}

// One distinct value of a column outside the stored form, with its rows.
struct OddValue {
    Value value;      // as the engine holds it
    std::string raw;  // its text, to find its rows again
    std::string kind; // typeof
    std::int64_t rows = 0;
};

std::vector<OddValue> OddValues(Session& session, const std::string& table, const std::string& column) {
    std::vector<OddValue> odd;
    // substr(c, 1) turns integer and real values into their text, so V always reads as text.
    // Grouping by the column gives one row per distinct stored value, with its row count.
    const ResultSet r = Rows(session, "select substr(" + column + ", 1) as V, typeof(" + column + ") as K, count(*) as N from " +
                                          table + " where " + column + " is not null and not " +
                                          StoredFormCondition(column) + " group by " + column);
    for (const std::vector<Value>& row : r.rows) {
        OddValue o;
        o.raw = row[0].text;
        o.kind = row[1].text;
        o.rows = row[2].integer;
        // The text is turned back into a number by its kind, so UnambiguousDateReading applies
        // number readings to numbers.
        if (o.kind == "integer") o.value = Value::OfInteger(std::strtoll(o.raw.c_str(), nullptr, 10));
        else if (o.kind == "real") o.value = Value::OfFloat(std::strtod(o.raw.c_str(), nullptr));
        else o.value = Value::OfText(o.raw);
        odd.push_back(std::move(o));
    }
    return odd;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits at p, at least min and at most max of them.
bool Digits(std::string_view t, std::size_t& p, std::size_t min, std::size_t max, int& value) {
    std::size_t n = 0;
    value = 0;
    while (p < t.size() && n < max && IsDigit(t[p])) value = value * 10 + (t[p++] - '0'), ++n;
    return n >= min && !(p < t.size() && IsDigit(t[p]));
}

bool IsCalendarDay(int y, int m, int d) {
    int a = 0, b = 0, c = 0;
    // Encodes the first of the month, adds d - 1 days and checks that the month did not roll over:
    // 2023-02-29 lands on March 1 and is rejected.
    return m >= 1 && m <= 12 && d >= 1 && DecodeDate(EncodeDate(y, m, 1) + d - 1, a, b, c) && b == m;
}

// Year first: yyyy-m-d with "-", "/" or "." (the same twice), then a blank or T and h:mm,
// h:mm:ss or h:mm:ss.f… .
std::optional<DateTime> YearFirstText(std::string_view t) {
    DateTime d;
    std::size_t p = 0;
    // The year must be exactly four digits, and a separator must follow.
    if (!Digits(t, p, 4, 4, d.year) || p >= t.size()) return std::nullopt;
    const char sep = t[p];
    if (sep != '-' && sep != '/' && sep != '.') return std::nullopt;
    ++p;
    // The second separator must match the first, so '2024-03/05' is rejected. Month and day may
    // have one or two digits.
    if (!Digits(t, p, 1, 2, d.month) || p >= t.size() || t[p++] != sep || !Digits(t, p, 1, 2, d.day)) return std::nullopt;
    if (d.year < 1 || !IsCalendarDay(d.year, d.month, d.day)) return std::nullopt;
    if (p == t.size()) return d;
    if (t[p] != ' ' && t[p] != 'T') return std::nullopt;
    ++p;
    // The hour may have one or two digits; minutes must have exactly two.
    if (!Digits(t, p, 1, 2, d.hour) || p >= t.size() || t[p++] != ':' || !Digits(t, p, 2, 2, d.minute)) return std::nullopt;
    if (p < t.size() && t[p] == ':') {
        ++p;
        if (!Digits(t, p, 2, 2, d.second)) return std::nullopt;
        if (p < t.size() && t[p] == '.') {
            ++p;
            std::size_t start = p;
            int fraction = 0;
            if (!Digits(t, p, 1, 9, fraction)) return std::nullopt;
            const std::size_t digits = p - start;
            // The fraction is scaled to milliseconds and rounded: '.5' gives 5/10^-2 = 500,
            // '.1234' gives 123.4, so 123, and '.9996' gives 1000, which is rejected below.
            d.millisecond = static_cast<int>(std::llround(fraction / std::pow(10.0, static_cast<double>(digits) - 3)));
            if (d.millisecond >= 1000) return std::nullopt;  // a rounding into the next second: no single reading
        }
    }
    // Leftover characters or an out-of-range time reject the whole text.
    if (p != t.size() || d.hour > 23 || d.minute > 59 || d.second > 59) return std::nullopt;
    return d;
}

// A moment given as days since 1899-12-30 (fraction: time of day), to the millisecond.
std::optional<DateTime> FromDayCount(double days) {
    // Rounding to whole milliseconds before splitting keeps a count just short of a second from
    // turning into the millisecond below it.
    const long long ms = std::llround(days * 86400000.0);
    long long day = ms / 86400000;
    long long rest = ms % 86400000;
    // C++ % keeps the dividend's sign, so a negative count is moved one day back. For example,
    // -0.25 days gives day -1 at 18:00.
    if (rest < 0) rest += 86400000, --day;
    DateTime d;
    if (!DecodeDate(static_cast<double>(day), d.year, d.month, d.day)) return std::nullopt;
    d.hour = static_cast<int>(rest / 3600000);
    d.minute = static_cast<int>(rest / 60000 % 60);
    d.second = static_cast<int>(rest / 1000 % 60);
    d.millisecond = static_cast<int>(rest % 1000);
    return d;
}

// Each form of number has its own range of the years 1900 to 2099 (Unix seconds from 1971,
// so that they never meet the day counts), and the ranges do not overlap.
std::optional<DateTime> NumberReading(double x) {
    const double dayCount1900 = EncodeDate(1900, 1, 1), dayCount2100 = EncodeDate(2100, 1, 1);
    const double kJulianOfDayZero = 2415018.5;  // 1899-12-30 00:00
    const double kUnixDayZero = 25569;          // 1970-01-01 as a day count
    // The day-count range is tried first. A whole number from 19000101 to 20991231 is read as
    // yyyymmdd, so 20240315 is 2024-03-15.
    if (x >= dayCount1900 && x < dayCount2100) return FromDayCount(x);
    if (x >= 19000101 && x <= 20991231 && x == std::floor(x)) {
        const long long v = static_cast<long long>(x);
        const int y = static_cast<int>(v / 10000), m = static_cast<int>(v / 100 % 100), d = static_cast<int>(v % 100);
        // A yyyymmdd-shaped number that is not a calendar day, such as 20240230, gets no reading
        // rather than falling through to the later forms.
        if (!IsCalendarDay(y, m, d)) return std::nullopt;
        DateTime t;
        t.year = y, t.month = m, t.day = d;
        return t;
    }
    // Subtracting the Julian day number of day zero turns a Julian day into a day count.
    if (x >= dayCount1900 + kJulianOfDayZero && x < dayCount2100 + kJulianOfDayZero) return FromDayCount(x - kJulianOfDayZero);
    const double unix1971 = 365.0 * 86400, unix2100 = (dayCount2100 - kUnixDayZero) * 86400;
    // Unix seconds become days by dividing by 86400 and are shifted by the day count of
    // 1970-01-01. Milliseconds follow the same path, 1000 times larger.
    if (x >= unix1971 && x < unix2100) return FromDayCount(x / 86400 + kUnixDayZero);
    if (x >= unix1971 * 1000 && x < unix2100 * 1000) return FromDayCount(x / 86400000 + kUnixDayZero);
    return std::nullopt;
}

std::string HexOf(std::string_view bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    // Two upper-case hex digits per byte, the same digits SQLite's hex() returns.
    for (unsigned char c : bytes) hex += kDigits[c >> 4], hex += kDigits[c & 15];
    return hex;
}

std::string NextDay(std::string_view iso) {
    int y = 0, m = 0, d = 0;
    if (!ParseIsoDate(iso, y, m, d)) throw InputError("'" + std::string(iso) + "' is not a date in the form yyyy-mm-dd");
    int ny = 0, nm = 0, nd = 0;
    // Adding one to the encoded day rolls over months and years: '2024-12-31' gives '2025-01-01'.
    DecodeDate(EncodeDate(y, m, d) + 1, ny, nm, nd);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", ny, nm, nd);
    return buf;
}

std::string DayText(const DateTime& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

void AddNullKeys(Session& session, const PeriodTable& t, const std::string& periodCondition,
                 std::vector<UnseenRows>& found) {
    // Runs one count per key column. A non-empty period condition starts with " and " so it
    // extends the where clause.
    for (const std::string& key : t.keyColumns) {
        const std::int64_t n =
            Count(session, "select count(*) as Antal from " + t.table + " where " + key + " is null" + periodCondition);
        // Only a key column with at least one NULL in range is reported.
        if (n > 0) found.push_back({t.table, key, UnseenRows::Reason::NullKey, n, 0, ""});
    }
}

}  // namespace

const std::vector<PeriodTable>& ReceiptTables() {
    // KassaBilj checks only TerminalID for NULLs and Historik no key at all, beyond the date
    // column that CheckStoredForms adds.
    static const std::vector<PeriodTable> tables = {
        {"Varuforsalj", "Datum", {"ForsNr", "TerminalID"}},
        {"Varuaterkop", "Datum", {"ForsNr", "TerminalID"}},
        {"KassaBilj", "Datum", {"TerminalID"}},
        {"Historik", "Datum", {}},
    };
    return tables;
}

std::optional<DateTime> UnambiguousDateReading(const Value& value) {
    switch (value.type) {
        // Integers and floats go through the same number ranges.
        case Value::Type::Integer: return NumberReading(static_cast<double>(value.integer));
        case Value::Type::Float: return NumberReading(value.real);
        case Value::Type::DateTime: return value.dateTime;
        case Value::Type::Text: {
            std::string_view t = value.text;
            while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
            while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
            double x = 0;
            char* end = nullptr;
            const std::string text(t);
            // A digit-led text is read as a number only if strtod consumes all of it. '2024-03-15'
            // stops at the dash and falls through to YearFirstText, while '20240315' reads as
            // yyyymmdd.
            if (!text.empty() && (IsDigit(text[0]))) {
                x = std::strtod(text.c_str(), &end);
                if (end && *end == '\0') return NumberReading(x);
            }
            return YearFirstText(t);
        }
        case Value::Type::Null: break;
    }
    return std::nullopt;
}

std::vector<UnseenRows> CheckStoredForms(Session& session, const std::vector<PeriodTable>& tables) {
    std::vector<UnseenRows> found;
    // The text-form audit uses SQLite's typeof and GLOB, so on other engines only the NULL checks
    // run.
    if (session.dialect() == Dialect::Sqlite) {
        for (const auto& [table, column] : DateTimeColumns(session)) {
            UnseenRows u{table, column, UnseenRows::Reason::DateNotInStoredForm, 0, 0, ""};
            for (const OddValue& o : OddValues(session, table, column)) {
                u.rows += o.rows;
                if (UnambiguousDateReading(o.value)) u.fixable += o.rows;
                // The example is the raw text of the first odd value found.
                if (u.example.empty()) u.example = o.raw;
            }
            if (u.rows > 0) found.push_back(u);
        }
    }
    for (const PeriodTable& t : tables) {
        if (!TableExists(session, t.table)) continue;
        PeriodTable keys = t;
        // The date column is put first in the list of key columns.
        keys.keyColumns.insert(keys.keyColumns.begin(), t.dateColumn);  // a NULL date is in no period
        // An empty condition counts over the whole table.
        AddNullKeys(session, keys, "", found);
    }
    return found;
}

std::int64_t FixStoredDates(Session& session) {
    // Other engines return 0 and are not touched.
    if (session.dialect() != Dialect::Sqlite) return 0;
    Connection& c = session.connection();
    std::int64_t fixed = 0;
    // Every update runs in one transaction, so a failure rolls back all columns rather than
    // leaving some rewritten.
    c.Run("BEGIN TRANSACTION", false);
    try {
        for (const auto& [table, column] : DateTimeColumns(session)) {
            for (const OddValue& o : OddValues(session, table, column)) {
                const std::optional<DateTime> reading = UnambiguousDateReading(o.value);
                // A value with no single reading is left as it is.
                if (!reading) continue;
                // The old value is found by its bytes: as a date literal the translation layer
                // would take '… 00:00:00' for the stored midnight and match nothing.
                c.Run("update " + table + " set " + column + " = " + SqlQuoted(DateTimeStorageText(*reading)) +
                          " where typeof(" + column + ") = " + SqlQuoted(o.kind) + " and hex(" + column +
                          ") = '" + HexOf(Cp1252ToUtf8(o.raw)) + "'",
                      false);
                // Adds the row count from the audit query, not a count returned by the update.
                fixed += o.rows;
            }
        }
        c.Run("COMMIT TRANSACTION", false);
    } catch (...) {
        try {
            c.Run("ROLLBACK TRANSACTION", false);
        } catch (const std::exception&) {
            // The first error is the one to report; SQLite rolls back on close anyway.
        }
        throw;
    }
    return fixed;
}

std::vector<UnseenRows> CheckPeriodRows(Session& session, const std::vector<PeriodTable>& tables,
                                        std::string_view fromIso, std::string_view toIso) {
    // The period runs up to the day after toIso, exclusive, so a time such as '18:00' on the last
    // day still falls inside the bound.
    const std::string afterTo = NextDay(toIso);
    std::vector<UnseenRows> found;
    for (const PeriodTable& t : tables) {
        if (!TableExists(session, t.table)) continue;
        if (session.dialect() == Dialect::Sqlite) {
            UnseenRows u{t.table, t.dateColumn, UnseenRows::Reason::DateNotInStoredForm, 0, 0, ""};
            for (const OddValue& o : OddValues(session, t.table, t.dateColumn)) {
                const std::optional<DateTime> reading = UnambiguousDateReading(o.value);
                const std::string day = reading ? DayText(*reading) : std::string();
                // DayText and the ISO bounds are both zero-padded yyyy-mm-dd, so string comparison
                // orders them as dates. A value with no reading is always reported, since its
                // period is unknown.
                if (reading && (day < fromIso || day > toIso)) continue;
                u.rows += o.rows;
                if (reading) u.fixable += o.rows;
                if (u.example.empty()) u.example = o.raw;
            }
            if (u.rows > 0) found.push_back(u);
        }
        // Null keys are counted only among rows whose date falls within the period.
        AddNullKeys(session, t,
                    " and " + t.dateColumn + " >= " + SqlQuoted(fromIso) + " and " + t.dateColumn + " < " + SqlQuoted(afterTo),
                    found);
    }
    return found;
}

}  // namespace vandrel::db
