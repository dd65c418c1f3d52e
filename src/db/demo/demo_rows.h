#pragma once
// Building blocks of the demo shop generator: a seeded random source whose sequence does
// not depend on the standard library, value lists for INSERT statements, and a writer
// that batches rows into multi-row INSERTs.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/session.h"

namespace vandrel::demo {

// splitmix64: the same sequence for a seed on every platform and library version.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    int Between(int low, int high);            // both included
    bool Chance(double probability);
    template <class T> const T& Pick(const std::vector<T>& items) { return items[Between(0, static_cast<int>(items.size()) - 1)]; }

private:
    std::uint64_t state_;
};

// The demo year: day 0 is 1 January 2024 (a Monday); a leap year of 366 days.
constexpr int kDemoYear = 2024;
constexpr int kDemoDays = 366;
std::string DateText(int day);                              // "2024-01-31"
std::string ClockText(int minuteOfDay);                     // "14:05"
std::string StampText(int day, int minuteOfDay, int second); // "2024-01-31 14:05:07"
int Weekday(int day);                                       // 0 Monday … 6 Sunday
int MonthOf(int day);                                       // 1 … 12

// One row's values, comma-separated, as SQL literals.
class Values {
public:
    Values& Int(std::int64_t v);
    Values& Money(std::int64_t ore);            // hundredths: 12345 → 123.45
    Values& Thousandths(std::int64_t v);        // 375 → 0.375
    Values& Text(std::string_view cp1252);      // quoted, apostrophes doubled
    Values& Null();
    Values& Date(int day);                      // midnight: 'yyyy-mm-dd'
    Values& Stamp(int day, int minuteOfDay, int second = 0);
    Values& Clock(int minuteOfDay);             // 'hh:mm'
    const std::string& str() const { return text_; }

private:
    void Separator();
    void Quoted(const std::string& text);
    std::string text_;
};

// Collects rows per table and sends them as INSERT statements of up to 200 rows each,
// many statements to one round trip.
class RowWriter {
public:
    explicit RowWriter(db::Connection& connection) : connection_(connection) {}
    void Add(const char* table, const char* columns, const Values& values);
    void Execute(const std::string& statement);   // flushes what is pending first
    void Flush();
    void Discard();                                // drops what is pending
    std::int64_t RowCount() const { return rows_; }

private:
    struct Pending {
        std::string head;
        std::string rows;
        int count = 0;
    };
    void Close(Pending& pending);

    db::Connection& connection_;
    std::unordered_map<std::string, Pending> pending_;
    std::vector<std::string> order_;
    std::string batch_;
    std::int64_t rows_ = 0;
};

}  // namespace vandrel::demo
