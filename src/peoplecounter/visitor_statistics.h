#pragma once
// The figures of the people-counter window without the window: visitor counts of the door
// counters (PC_Date, PC_Values) added period by period as hour series or day entries, the
// chart they make and the COUNTSTAT export. The window (src/peoplecounter/qt) draws them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "db/query.h"

namespace vandrel::peoplecounter {

// One hour series: visitors per hour 1 to 24 of a day or a period, for all counters or one.
struct THours {
    std::array<std::int32_t, 25> hours{};  // [1] to [24] used
    std::string caption;                    // legend text
    std::string label;                      // short text
    std::int32_t total = 0;
    bool totalAdded = false;
};

// One day entry: visitors of a day or a period.
struct TDay {
    std::int32_t total = 0;
    std::string caption;
    std::string label;
};

// The window's three check boxes.
struct CountOptions {
    bool dayByDay = true;   // "Dag för dag"
    bool perHour = true;    // "Per timme"
    bool perUnit = false;   // "Per enhet"
};

enum class ChartKind { None, Hourly, Daily };

// What a chart shows, in the graph control's terms: values by series and point (1-based),
// the texts of the points and series, the header and the x-axis text.
struct ChartData {
    struct Value {
        int series, point;
        double value;
    };
    std::vector<Value> values;
    std::vector<std::pair<int, std::string>> pointLabels;
    struct SeriesText {
        int series;
        std::string legend, shortText;
    };
    std::vector<SeriesText> seriesTexts;
    std::string header;       // empty: none
    std::string xAxisText;
};

class VisitorStatistics {
public:
    // Series and entries accumulate over several periods until Clear ("Rensa").
    void Clear();

    // Adds the period from `fromText` to `toText` (texts in the regional short date form; an
    // empty `toText` is the from date) with the query `q`. Every database or date error ends
    // it quietly. Returns the chart to draw now (None when nothing is to be drawn) and sets
    // `warning` to the message to show, if any.
    ChartKind AddPeriod(db::Query& q, const std::string& fromText, const std::string& toText,
                        const CountOptions& options, std::string& warning);

    // The charts of what was added. The hourly chart of per-unit series appends each series'
    // sum to its legend text once.
    bool HasSeries() const { return !hours_.empty(); }
    bool HasDayEntries() const;
    ChartData HourlyChart(bool perUnit);
    ChartData DailyChart() const;

    // The COUNTSTAT lines: the hour series (when perHour and there are some) or the day
    // entries; empty when there is nothing to export.
    std::vector<std::string> ExportLines(bool perHour) const;

    const std::vector<THours>& HourSeries() const { return hours_; }
    const std::vector<TDay>& DayEntries() const { return days_; }

private:
    THours& Series(int number);
    TDay& Entry(int number);
    // Walks the rows of an hourly query into series; the texts of a day or of a range.
    void WalkHourRows(db::Query& q, bool perUnit, const std::string& period,
                      const std::string& label);

    int next_ = 1;  // the number the next series or day entry takes
    std::vector<THours> hours_;  // by number - 1
    std::vector<TDay> days_;     // by number - 1; an entry may stay empty
};

// A date as the window's fields hold it: the regional short date form they are written back
// in, or what the date entry rules expand ("5", "0506", "240506", ...). InputError otherwise.
double ReadTypedDate(const std::string& text);

// Texts of a date: the weekday's first three letters ("Mån") and "dd/mm".
std::string WeekdayText(double date);
std::string DayMonthText(double date);
// A date as the statements compare it: 'yyyy-mm-dd 00:00:00', the same on every engine and
// whatever the regional settings.
std::string SqlDay(double date);

// The statements of the window, by line.
std::vector<std::string> HourlyStatement(const std::string& dayCondition, bool perUnit);
std::vector<std::string> TotalStatement(const std::string& dayCondition, bool perUnit);
std::string OneDayCondition(double day);
std::string RangeCondition(double from, double to);

// Writes the lines to "COUNTSTAT<yyyy-mm-dd>.txt" in the program directory (CR LF,
// replaced whole) and returns its path.
std::string SaveCountStat(const std::vector<std::string>& lines, double today);

}  // namespace vandrel::peoplecounter
