/*
 * Implements the query object, its field conversions, a transaction wrapper and the SQL dump. A
 * Query collects statement lines, and Open or ExecSQL sends them joined by CR LF to the connection
 * the database name resolves to. Open keeps the whole result, and reading walks it by row index.
 * Values are unpacked one row at a time into a cache that Close resets, and a Field refers into
 * that cache, so it is good only until the position changes. Field turns the stored Value into
 * text, floating point or integer, using the process decimal separator.
 */
#include "db/query.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <strings.h>

#include "common/errors.h"
#include "common/paths.h"
#include "common/regional.h"

namespace vandrel::db {

// ---- Query ------------------------------------------------------------------------------

Query::Query(std::string databaseName) : databaseName_(std::move(databaseName)) {}

void Query::Close() {
    result_ = {};
    row_ = 0;
    active_ = false;
    // -1 matches no row index, so the first read after the next Open unpacks afresh, even on row
    // 0.
    unpackedRow_ = static_cast<std::size_t>(-1);
}

void Query::Clear() { lines_.clear(); }

void OpenStatement(Query& query, const std::vector<std::string>& lines) {
    query.Close();
    query.Clear();
    for (const std::string& line : lines) query.Add(line);
    query.Open();
}

void ExecStatement(Query& query, const std::vector<std::string>& lines) {
    query.Close();
    query.Clear();
    for (const std::string& line : lines) query.Add(line);
    query.ExecSQL();
}

void InTransaction(const std::function<void()>& work) {
    InTransaction(ResolveDatabase("Database")->connection(), work);
}

void InTransaction(Connection& connection, const std::function<void()>& work) {
    connection.Run("BEGIN TRANSACTION", false);
    try {
        work();
    } catch (...) {
        try {
            connection.Run("ROLLBACK", false);
        } catch (const DatabaseError&) {
            // The engine may have rolled back already; the work's error is the one to report.
        }
        // After the rollback attempt, the work's own exception is rethrown with its original type.
        throw;
    }
    connection.Run("COMMIT", false);
}

void Query::Add(std::string line) { lines_.push_back(std::move(line)); }

std::string Query::Text() const {
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i) text += "\r\n";
        text += lines_[i];
    }
    return text;
}

void Query::Open() {
    Close();
    // The database name is resolved at each Open, so the query uses whatever session that name
    // stands for at that moment.
    result_ = ResolveDatabase(databaseName_)->connection().Run(Text(), true);
    active_ = true;
}

void Query::ExecSQL() {
    Close();
    ResolveDatabase(databaseName_)->connection().Run(Text(), false);
}

// A closed query always counts as being at its end.
bool Query::Eof() const { return !active_ || row_ >= result_.rows.size(); }

void Query::Next() {
    if (!Eof()) ++row_;
}

// A row at or past the end lands on rows.size(), the Eof position where fields read as NULL; a
// closed query stays at 0.
void Query::MoveTo(std::size_t row) { row_ = active_ ? std::min(row, result_.rows.size()) : 0; }

int Query::RecordCount() const { return active_ ? static_cast<int>(result_.rows.size()) : 0; }

const Value& Query::CurrentValue(std::size_t column) const {
    // Several fields read from one row unpack it only once; moving to another row overwrites
    // current_.
    if (unpackedRow_ != row_) {
        result_.rows.ReadRow(row_, current_);
        unpackedRow_ = row_;
    }
    return current_[column];
}

bool Query::HasField(std::string_view name) const {
    for (const auto& c : result_.columns)
        if (c.size() == name.size() && strncasecmp(c.data(), name.data(), name.size()) == 0) return true;
    return false;
}

Field Query::FieldByName(std::string_view name) const {
    static const Value kNull;
    for (std::size_t i = 0; i < result_.columns.size(); ++i) {
        const auto& c = result_.columns[i];
        // The length test comes first, so a name matches only a whole column name and never a
        // prefix of a longer one.
        if (c.size() == name.size() && strncasecmp(c.data(), name.data(), name.size()) == 0)
            return Field(Eof() ? kNull : CurrentValue(i), c);
    }
    throw DatabaseError(std::string(active_ ? "Query" : "Closed query") + ": Field '" +
                        std::string(name) + "' not found");
}

// ---- Field ------------------------------------------------------------------------------

namespace {

// The shortest decimal form with at most 15 significant digits: "%.15g" rounds to 15
// digits and drops trailing zeros, which is exactly that. Very large and very small values
// take the exponent form "1,5E-7" / "1E15" (no plus sign, no leading zeros in the exponent).
std::string FloatText(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buf[64];
    // With a comma separator, 0.1+0.2 prints as "0.3", and 1.5e-07 prints as "1.5e-07", which the
    // loop turns into "1,5E-7".
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s;
    s.reserve(24);
    const char sep = Regional().decimalSeparator;
    for (const char* p = buf; *p; ++p) {
        if (*p == '.') {
            s += sep;
        } else if (*p == 'e') {
            s += 'E';
            ++p;
            if (*p == '-') s += '-';
            ++p;  // the sign
            while (*p == '0' && p[1]) ++p;
            s += p;
            break;
        } else {
            s += *p;
        }
    }
    // Negative zero prints as "-0" and is shown as "0".
    if (s == "-0") s = "0";
    return s;
}

}  // namespace

std::string ValueText(const Value& v) {
    switch (v.type) {
        case Value::Type::Null: return "";
        case Value::Type::Text: return v.text;
        case Value::Type::Integer: return std::to_string(v.integer);
        case Value::Type::Float: return FloatText(v.real);
        case Value::Type::DateTime: {
            const DateTime& d = v.dateTime;
            std::string s = ShortDateText(d.year, d.month, d.day);
            // A date-time at midnight shows the date alone.
            if (!d.IsMidnight()) {
                s += ' ';
                s += LongTimeText(d.hour, d.minute, d.second);
            }
            return s;
        }
    }
    return "";
}

std::string Field::AsString() const { return ValueText(value_); }

double Field::AsFloat() const {
    switch (value_.type) {
        case Value::Type::Null: return 0;
        case Value::Type::Integer: return static_cast<double>(value_.integer);
        case Value::Type::Float: return value_.real;
        case Value::Type::DateTime: {
            // Days since 1899-12-30, the platform's date-time number.
            const DateTime& d = value_.dateTime;
            // Counts days from a year shifted to start in March, in 400-year eras, so leap days
            // fall at the end of each counted year; only the difference of two calls is used.
            auto days = [](int y, int m, int dd) {
                y -= m <= 2;
                const int era = (y >= 0 ? y : y - 399) / 400;
                const int yoe = y - era * 400;
                const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + dd - 1;
                const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
                return era * 146097 + doe - 719468;
            };
            // For 1900-01-01 at 12:00, this gives 2 whole days plus 0.5 for the time, 2.5 in all.
            const double whole = days(d.year, d.month, d.day) - days(1899, 12, 30);
            return whole + (d.hour * 3600 + d.minute * 60 + d.second + d.millisecond / 1000.0) / 86400.0;
        }
        case Value::Type::Text: {
            std::string s = value_.text;
            // The regional separator becomes '.' before parsing, so "1,5" reads as 1.5 where the
            // separator is a comma.
            for (char& c : s)
                if (c == Regional().decimalSeparator) c = '.';
            char* end = nullptr;
            const double r = std::strtod(s.c_str(), &end);
            // Empty text and text with anything after the number, such as "12abc", raise instead
            // of yielding 0 or 12.
            if (s.empty() || (end && *end != '\0'))
                throw DatabaseError("'" + value_.text + "' is not a valid floating point value for field '" +
                                    std::string(name_) + "'");
            return r;
        }
    }
    return 0;
}

std::int64_t Field::AsInteger() const {
    switch (value_.type) {
        case Value::Type::Null: return 0;
        case Value::Type::Integer: return value_.integer;
        // Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
        case Value::Type::Float: return static_cast<std::int64_t>(std::llround(value_.real));
        // Truncates to whole days: 1899-12-31 at 12:00 gives 1.5 and then 1.
        case Value::Type::DateTime: return static_cast<std::int64_t>(AsFloat());
        case Value::Type::Text: {
            char* end = nullptr;
            const long long r = std::strtoll(value_.text.c_str(), &end, 10);
            if (value_.text.empty() || (end && *end != '\0'))
                throw DatabaseError("'" + value_.text + "' is not a valid integer value for field '" +
                                    std::string(name_) + "'");
            return r;
        }
    }
    return 0;
}

}  // namespace vandrel::db

namespace vandrel::db {

void DumpSql(const Query& query) {
    // The program path is a library text (Windows-1252); the file system names files in UTF-8.
    const std::string path = ProgramPath() + "vandrel.txt";
    const std::filesystem::path file(NativePath(path));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;  // an operator switches the dump on by creating it
    WriteSqlText(query, path);
}

void WriteSqlText(const Query& query, const std::string& path) {
    // Binary mode writes "\r\n" unchanged on every platform, and trunc replaces any earlier dump.
    std::ofstream out(std::filesystem::path(NativePath(path)), std::ios::binary | std::ios::trunc);
    for (const auto& line : query.Lines()) out << line << "\r\n";
    // Write failures surface only at the flush, so its result is checked.
    if (!out.flush()) throw FileError("Cannot write " + path);
}

}  // namespace vandrel::db
