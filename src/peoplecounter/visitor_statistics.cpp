/*
 * Turns door-counter visitor counts into hour series and day entries, one period at a time, and
 * builds chart data and export lines from them. AddPeriod reads the typed dates and builds a
 * statement line by line with HourlyStatement or TotalStatement. It runs the statement on the
 * caller's query, then either walks hour rows through WalkHourRows or stores one TDay per row.
 * next_ is the one numbering shared by hour series and day entries, and only Clear resets it.
 * HourlyChart, DailyChart and ExportLines then read hours_ and days_ as they stand.
 */
#include "peoplecounter/visitor_statistics.h"

#include <cmath>
#include <cstdio>

#include "common/dates.h"
#include "common/output_file.h"
#include "common/paths.h"
#include "saft/saft_sql.h"

namespace vandrel::peoplecounter {

using saft::OpenQuery;

namespace {

constexpr const char* kTotalVisitors = "Totalt antal bes\xF6kare:";
constexpr const char* kHourAxis = "Klockslag timme";
constexpr const char* kNoStatistics = "Ingen statistik fr\xE5n bes\xF6ksr\xE4knare";

std::string DayText(double date) { return WeekdayText(date) + " " + DayMonthText(date); }

}  // namespace

// Tries the regional short form first, then ISO, and hands the text to CheckDate only when both
// fail; floor drops any time part so the day loops in AddPeriod step whole days.
double ReadTypedDate(const std::string& text) {
    int y = 0, m = 0, d = 0;
    if (ParseRegionalDate(text, y, m, d) || ParseIsoDate(text, y, m, d)) return EncodeDate(y, m, d);
    return std::floor(CheckDate(text));
}

std::string WeekdayText(double date) { return WeekdayName(date).substr(0, 3); }

// The % 100 bounds each field to two digits, so "dd/mm" plus its terminator always fits the 8-byte
// buffer; the fifth day of the third month gives "05/03".
std::string DayMonthText(double date) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    char text[8];
    std::snprintf(text, sizeof text, "%02d/%02d", d % 100, m % 100);
    return text;
}

// The modulos bound the field widths, so the 19 characters and the terminator fit the 24-byte
// buffer.
std::string SqlDay(double date) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d 00:00:00", y % 10000, m % 100, d % 100);
    return text;
}

std::string OneDayCondition(double day) { return "Datum = '" + SqlDay(day) + "'"; }

std::string RangeCondition(double from, double to) {
    return "Datum >= '" + SqlDay(from) + "' and Datum <= '" + SqlDay(to) + "'";
}

// IF EXISTS runs the same select as a probe; when no row matches, the else branch returns one row
// with Hour -2, which AddPeriod reads as no statistics. Without perUnit, rollup adds a row whose
// Hour grouping is 1; it comes out as Hour -1 holding the period's total and is sorted first. With
// perUnit there is no total row, and rows come ordered by unit and then hour.
std::vector<std::string> HourlyStatement(const std::string& dayCondition, bool perUnit) {
    const std::string select = std::string("select Case when (Grouping(Hour) = 1) then -1 else ISNull(Hour, 0) end as Hour, ") +
                               (perUnit ? "Sum(Value) as Total, UnitID " : "Sum(Value) as Total ");
    const std::string where = "from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where " + dayCondition;
    // The one-day statement has a blank before the closing bracket of its second sub-select.
    const bool oneDay = dayCondition.rfind("Datum = ", 0) == 0;
    return {"IF EXISTS (" + select,
            where + (perUnit ? ") group by UnitID, Hour) " : ") group by Hour with rollup) "),
            "\t" + select,
            where + (oneDay ? " ) " : ") "),
            perUnit ? "group by UnitID, Hour order by UnitID, Hour" : "group by Hour with rollup order by Hour",
            "else",
            "select -2 as Hour"};
}

// One line for all counters; perUnit adds a group line whose spelling follows the one-day test, as
// the spacing does in HourlyStatement.
std::vector<std::string> TotalStatement(const std::string& dayCondition, bool perUnit) {
    const bool oneDay = dayCondition.rfind("Datum = ", 0) == 0;
    std::vector<std::string> lines = {std::string(perUnit ? "Select Sum(Value) Total, UnitID from" : "Select Sum(Value) Total from") +
                                      " PC_Values where PCD_LopNr in (Select LopNr from PC_Date where " + dayCondition + ")  "};
    if (perUnit) lines.push_back(oneDay ? "Group by UnitID" : "Group By UnitID");
    return lines;
}

// Resetting next_ together with the vectors makes the next added period start again at series or
// entry 1.
void VisitorStatistics::Clear() {
    next_ = 1;
    hours_.clear();
    days_.clear();
}

bool VisitorStatistics::HasDayEntries() const { return !days_.empty(); }

// Grows hours_ so the 1-based number maps to index number - 1; number must be at least 1.
THours& VisitorStatistics::Series(int number) {
    if (static_cast<int>(hours_.size()) < number) hours_.resize(number);
    return hours_[number - 1];
}

// Entries created by growing keep total 0 and an empty caption: DailyChart gives them no value and
// ExportLines skips them.
TDay& VisitorStatistics::Entry(int number) {
    if (static_cast<int>(days_.size()) < number) days_.resize(number);
    return days_[number - 1];
}

// Without perUnit every row goes into series next_, and the -1 row resets that series and puts the
// total in its caption. With perUnit each change of UnitID moves to the next number; for units 3,
// 3, 5 starting at next_ 2, unit 3 fills series 2, unit 5 fills series 3, and next_ ends at 4.
void VisitorStatistics::WalkHourRows(db::Query& q, bool perUnit, const std::string& period,
                                     const std::string& label) {
    bool unitSeen = false;
    std::int64_t seenUnit = 0;
    for (; !q.Eof(); q.Next()) {
        const std::int64_t hour = q.AsInteger("Hour");
        const std::int32_t total = static_cast<std::int32_t>(q.AsInteger("Total"));
        if (!perUnit) {
            if (hour == -1) {  // the period's total, first by the ordering
                THours& s = Series(next_);
                s = THours{};
                s.caption = period + ": " + std::to_string(total);
                s.label = label;
            } else if (hour >= 1 && hour <= 24) {
                Series(next_).hours[hour] = total;
            }
            continue;
        }
        const std::int64_t unit = q.AsInteger("UnitID");
        // The first row never advances, because no unit has been seen yet.
        if (unitSeen && unit != seenUnit) ++next_;
        unitSeen = true;
        seenUnit = unit;
        THours& s = Series(next_);
        // Only a unit's first row resets the series and sets a caption without a total, which
        // HourlyChart completes later.
        if (s.caption.empty()) {
            s = THours{};
            s.caption = "ID:" + std::to_string(unit) + " " + period + ": ";
            s.label = label;
        }
        // An hour outside the day (a missing hour reads as 0) has no place in the series.
        if (hour >= 1 && hour <= 24) s.hours[hour] = total;
    }
    q.Close();
    // The extra step makes the next period or day start a new series rather than adding to the
    // last one.
    ++next_;
}

ChartKind VisitorStatistics::AddPeriod(db::Query& q, const std::string& fromText,
                                       const std::string& toText, const CountOptions& options,
                                       std::string& warning) {
    warning.clear();
    try {
        const std::string toTyped = toText.empty() ? fromText : toText;
        const double from = ReadTypedDate(fromText);
        const double to = ReadTypedDate(toTyped);
        if (options.dayByDay) {
            // Steps one day at a time, inclusive of both ends; when to lies before from, nothing
            // is added, yet Hourly or Daily is still returned.
            for (double day = from; day <= to; ++day) {
                const std::string condition = OneDayCondition(day);
                if (options.perHour) {
                    OpenQuery(q, HourlyStatement(condition, options.perUnit));
                    // A day with no data (first row -2) is skipped without a warning here, whereas
                    // the whole-range branch warns.
                    if (!q.Eof() && q.AsInteger("Hour") != -2)
                        WalkHourRows(q, options.perUnit, DayText(day), DayText(day));
                    q.Close();
                } else {
                    OpenQuery(q, TotalStatement(condition, options.perUnit));
                    for (; !q.Eof(); q.Next()) {
                        const std::int32_t total = static_cast<std::int32_t>(q.AsInteger("Total"));
                        // A day without visitors gets no entry and takes no number.
                        if (total <= 0) continue;
                        const std::string unit = options.perUnit ? "ID:" + q.AsString("UnitID") + " " : "";
                        Entry(next_++) = TDay{total, unit + DayText(day) + ": " + std::to_string(total), DayText(day)};
                    }
                    q.Close();
                }
            }
            return options.perHour ? ChartKind::Hourly : ChartKind::Daily;
        }

        // The whole range as one.
        const std::string period = fromText == toTyped ? DayText(from) : DayText(from) + "-" + DayText(to);
        const std::string label = fromText + "-" + toTyped;
        const std::string condition = RangeCondition(from, to);
        if (options.perHour) {
            OpenQuery(q, HourlyStatement(condition, options.perUnit));
            if (q.Eof() || q.AsInteger("Hour") == -2) {
                q.Close();
                warning = kNoStatistics;
                return ChartKind::None;
            }
            WalkHourRows(q, options.perUnit, period, label);
            return ChartKind::Hourly;
        }
        OpenQuery(q, TotalStatement(condition, options.perUnit));
        if (options.perUnit) {
            // A unit without visitors keeps its number, so later units keep theirs.
            for (; !q.Eof(); q.Next(), ++next_) {
                const std::int32_t total = static_cast<std::int32_t>(q.AsInteger("Total"));
                if (total > 0)
                    Entry(next_) = TDay{total, "ID:" + q.AsString("UnitID") + " " + period + ": " + std::to_string(total), label};
                else
                    Entry(next_);
            }
            q.Close();
            return ChartKind::Daily;
        }
        // No row, or a total below 1, ends in the warning and leaves next_ unchanged.
        const std::int32_t total = q.Eof() ? 0 : static_cast<std::int32_t>(q.AsInteger("Total"));
        q.Close();
        if (total < 1) {
            warning = kNoStatistics;
            return ChartKind::None;
        }
        Entry(next_++) = TDay{total, period + ": " + std::to_string(total), label};
        return ChartKind::Daily;
    } catch (const std::exception&) {
        // A database or date error ends the adding without a word.
        q.Close();
        return ChartKind::None;
    }
}

// firstHour is the earliest hour with a positive count over all series, and it becomes point 1: if
// the earliest is 8, hour 17 is point 10 with the label "17". Only positive hours get a value, and
// a point label is added for each value. When no hour is positive, firstHour stays 24 and no
// values are added.
ChartData VisitorStatistics::HourlyChart(bool perUnit) {
    ChartData chart;
    int firstHour = 24;
    for (const THours& s : hours_)
        for (int h = 1; h <= 24; ++h)
            if (s.hours[h] > 0 && h < firstHour) firstHour = h;
    std::int64_t grandTotal = 0;
    for (std::size_t i = 0; i < hours_.size(); ++i) {
        THours& s = hours_[i];
        const int series = static_cast<int>(i) + 1;
        std::int32_t sum = 0;
        for (int h = 1; h <= 24; ++h) {
            sum += s.hours[h];
            grandTotal += s.hours[h];
            if (s.hours[h] > 0) {
                chart.values.push_back({series, h - firstHour + 1, static_cast<double>(s.hours[h])});
                chart.pointLabels.emplace_back(h - firstHour + 1, std::to_string(h));
            }
        }
        // totalAdded keeps the sum from being appended again when the chart is rebuilt; series
        // without perUnit already carry the total from the rollup row.
        if (perUnit && !s.totalAdded) {
            s.caption += " " + std::to_string(sum);
            s.total = sum;
            s.totalAdded = true;
        }
    }
    for (std::size_t i = 0; i < hours_.size(); ++i)
        chart.seriesTexts.push_back({static_cast<int>(i) + 1, hours_[i].caption, hours_[i].label});
    if (grandTotal > 0) chart.header = std::string(kTotalVisitors) + " " + std::to_string(grandTotal);
    chart.xAxisText = kHourAxis;
    return chart;
}

// The entry number serves as both series and point, so each entry is its own bar at its own point;
// an empty entry keeps its series text but gets no value.
ChartData VisitorStatistics::DailyChart() const {
    ChartData chart;
    std::int64_t grandTotal = 0;
    for (std::size_t i = 0; i < days_.size(); ++i) {
        const int entry = static_cast<int>(i) + 1;
        grandTotal += days_[i].total;
        if (days_[i].total > 0) chart.values.push_back({entry, entry, static_cast<double>(days_[i].total)});
        chart.seriesTexts.push_back({entry, days_[i].caption, days_[i].label});
    }
    if (grandTotal > 0) chart.header = std::string(kTotalVisitors) + " " + std::to_string(grandTotal);
    return chart;
}

// Hour lines hold the caption and then the 24 counts, each followed by ";"; day lines hold the
// caption, an empty field and the total.
std::vector<std::string> VisitorStatistics::ExportLines(bool perHour) const {
    std::vector<std::string> lines;
    if (perHour && !hours_.empty()) {
        lines.push_back("Datum > Klockslag timme 1-24");
        for (const THours& s : hours_) {
            std::string line = s.caption + ";";
            for (int h = 1; h <= 24; ++h) line += std::to_string(s.hours[h]) + ";";
            lines.push_back(line);
        }
    } else if (!days_.empty()) {
        lines.push_back("Datum > Antal");
        for (const TDay& d : days_)
            if (!d.caption.empty()) lines.push_back(d.caption + ";;" + std::to_string(d.total));
    }
    // A heading with nothing under it, for example when every day entry is empty, counts as
    // nothing to export.
    if (lines.size() <= 1) lines.clear();
    return lines;
}

// The name comes from today's date alone, so a second save on the same day replaces the file; the
// modulos keep the name within the 40-byte buffer.
std::string SaveCountStat(const std::vector<std::string>& lines, double today) {
    int y = 0, m = 0, d = 0;
    DecodeDate(today, y, m, d);
    char name[40];
    std::snprintf(name, sizeof name, "COUNTSTAT%04d-%02d-%02d.txt", y % 10000, m % 100, d % 100);
    const std::string path = WithTrailingBackslash(ProgramPath()) + name;
    WriteLinesCrLf(path, lines);
    return path;
}

}  // namespace vandrel::peoplecounter
