/*
 * Supplies the demo generator's building blocks: a random source driven by one 64-bit state, date
 * and clock text for the demo year, a builder that appends SQL literals to one comma-separated
 * value list, and a writer that gathers rows by table and column list into multi-row INSERT
 * statements. Closed statements collect in one batch, which goes to the connection once it reaches
 * 1 MiB or on Flush. Execute flushes first, so a single statement runs after every row added
 * before it.
 */
#include "db/demo/demo_rows.h"

#include <charconv>
#include <cstdio>

#include "common/text.h"

namespace vandrel::demo {

// The state advances by a fixed increment and a copy is mixed, so the seed alone decides the whole
// sequence.
std::uint64_t Random::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Both ends are included: Between(600, 1079) takes Next() modulo 480 and adds 600. When high is
// not above low it returns low without drawing, so the sequence does not advance.
int Random::Between(int low, int high) {
    if (high <= low) return low;
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<int>(Next() % span);
}

// The top 53 bits of one draw become a fraction in [0, 1), so a probability of 0 is never met and
// 1 always is; each call uses exactly one draw.
bool Random::Chance(double probability) {
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0) < probability;
}

namespace {
constexpr int kMonthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// day counts from 0 on 1 January; whole months are subtracted while the rest still reaches their
// length. Day 59 leaves 28 after January, below February's 29, so it is 29 February; day 60 is 1
// March.
void MonthAndDay(int day, int& month, int& dayOfMonth) {
    month = 1;
    while (month < 12 && day >= kMonthDays[month - 1]) day -= kMonthDays[month++ - 1];
    dayOfMonth = day + 1;
}

std::string TwoDigits(int v) {
    char b[3] = {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10), 0};
    return b;
}
}  // namespace

std::string DateText(int day) {
    int month, dayOfMonth;
    MonthAndDay(day, month, dayOfMonth);
    return std::to_string(kDemoYear) + "-" + TwoDigits(month) + "-" + TwoDigits(dayOfMonth);
}

std::string ClockText(int minuteOfDay) { return TwoDigits(minuteOfDay / 60) + ":" + TwoDigits(minuteOfDay % 60); }

std::string StampText(int day, int minuteOfDay, int second) {
    return DateText(day) + " " + ClockText(minuteOfDay) + ":" + TwoDigits(second);
}

int Weekday(int day) { return day % 7; }

int MonthOf(int day) {
    int month, dayOfMonth;
    MonthAndDay(day, month, dayOfMonth);
    return month;
}

void Values::Separator() {
    if (!text_.empty()) text_ += ',';
}

// A literal that needs no escaping (dates and clocks).
void Values::Quoted(const std::string& text) {
    text_ += '\'';
    text_ += text;
    text_ += '\'';
}

Values& Values::Int(std::int64_t v) {
    Separator();
    text_ += std::to_string(v);
    return *this;
}

namespace {
std::string Fixed(std::int64_t v, std::int64_t scale, int digits) {
    std::string s = v < 0 ? "-" : "";
    // The magnitude is formed as -(v + 1) + 1 in unsigned arithmetic, so the most negative value
    // is never negated as a signed number.
    const std::uint64_t a = v < 0 ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v);
    s += std::to_string(a / static_cast<std::uint64_t>(scale));
    std::string frac = std::to_string(a % static_cast<std::uint64_t>(scale));
    s += '.';
    // The fraction is left-padded to the given digits: -5 at scale 100 gives "-0.05", and 12345
    // gives "123.45".
    s.append(static_cast<std::size_t>(digits) - frac.size(), '0');
    s += frac;
    return s;
}
}  // namespace

Values& Values::Money(std::int64_t ore) {
    Separator();
    text_ += Fixed(ore, 100, 2);
    return *this;
}

Values& Values::Thousandths(std::int64_t v) {
    Separator();
    text_ += Fixed(v, 1000, 3);
    return *this;
}

Values& Values::Text(std::string_view cp1252) {
    Separator();
    text_ += SqlQuoted(cp1252);
    return *this;
}

Values& Values::Null() {
    Separator();
    text_ += "null";
    return *this;
}

Values& Values::Date(int day) {
    Separator();
    Quoted(DateText(day));
    return *this;
}

Values& Values::Stamp(int day, int minuteOfDay, int second) {
    Separator();
    Quoted(StampText(day, minuteOfDay, second));
    return *this;
}

Values& Values::Clock(int minuteOfDay) {
    Separator();
    Quoted(ClockText(minuteOfDay));
    return *this;
}

namespace {
constexpr int kRowsPerInsert = 200;          // SQL Server takes at most 1000
constexpr std::size_t kBatchBytes = 1 << 20; // one round trip
}  // namespace

// Rows with the same key gather in one pending statement, which moves into the batch at 200 rows.
// The size check sees only closed statements, so up to 200 rows per key wait outside it.
void RowWriter::Add(const char* table, const char* columns, const Values& values) {
    // Keyed by table and column list: rows of one INSERT must name the same columns.
    const std::string key = std::string(table) + "(" + columns;
    auto [it, inserted] = pending_.try_emplace(key);
    Pending& p = it->second;
    // order_ keeps first appearance, so Flush closes statements in a fixed order that
    // unordered_map iteration does not give.
    if (inserted) order_.push_back(key);
    if (p.count == 0) p.head = std::string("insert into ") + table + " (" + columns + ") values ";
    if (p.count > 0) p.rows += ",\r\n";
    p.rows += '(';
    p.rows += values.str();
    p.rows += ')';
    ++rows_;
    if (++p.count == kRowsPerInsert) Close(p);
    if (batch_.size() >= kBatchBytes) {
        connection_.Run(batch_, false);
        batch_.clear();
    }
}

// Ends the statement with ";" and CR LF and leaves the entry with no rows; the head is rebuilt on
// the next Add.
void RowWriter::Close(Pending& p) {
    if (p.count == 0) return;
    batch_ += p.head;
    batch_ += p.rows;
    batch_ += ";\r\n";
    p.rows.clear();
    p.count = 0;
}

void RowWriter::Flush() {
    for (const auto& key : order_) Close(pending_[key]);
    if (!batch_.empty()) connection_.Run(batch_, false);
    batch_.clear();
}

void RowWriter::Discard() {
    pending_.clear();
    order_.clear();
    batch_.clear();
}

void RowWriter::Execute(const std::string& statement) {
    Flush();
    connection_.Run(statement, false);
}

}  // namespace vandrel::demo
