#include <gtest/gtest.h>

#include "common/regional.h"
#include "counted_days.h"
#include "peoplecounter/visitor_statistics.h"
#include "support/backends.h"
#include "support/test_support.h"

namespace vandrel::peoplecounter {
namespace {

class VisitorStatisticsTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "odbc" && !vandrel::test::SqliteOdbcDriverInstalled()) GTEST_SKIP() << "SQLite ODBC driver not installed";
        ResetRegionalSettings();
        session = test::MakeCountedDays(vandrel::test::BackendConnectionString(GetParam(), dir.file("shop.db")));
        db::SetCurrentSession(session);
    }
    void TearDown() override {
        db::SetCurrentSession(nullptr);
        ResetRegionalSettings();
    }
    ChartKind Add(const std::string& from, const std::string& to, CountOptions options) {
        std::string warning;
        const ChartKind kind = stats.AddPeriod(q, from, to, options, warning);
        lastWarning = warning;
        return kind;
    }

    vandrel::test::TempDir dir;
    std::shared_ptr<db::Session> session;
    db::Query q;
    VisitorStatistics stats;
    std::string lastWarning;
};

constexpr CountOptions kHourly{true, true, false};
constexpr CountOptions kDaily{true, false, false};

// One Monday per hour: its legend text is the weekday, the date and the day's total, and the
// chart starts at the first hour that has visitors.
TEST_P(VisitorStatisticsTest, OneDayPerHour) {
    EXPECT_EQ(Add("2024-05-06", "", kHourly), ChartKind::Hourly);
    ASSERT_EQ(stats.HourSeries().size(), 1u);
    const THours s = stats.HourSeries()[0];  // a copy: adding more moves the series
    EXPECT_EQ(s.caption, "M\xE5n 06/05: 45");
    EXPECT_EQ(s.label, "M\xE5n 06/05");
    EXPECT_EQ(s.hours[9], 10);
    EXPECT_EQ(s.hours[10], 27);
    EXPECT_EQ(s.hours[11], 3);
    EXPECT_EQ(s.hours[14], 5);

    const ChartData chart = stats.HourlyChart(false);
    ASSERT_EQ(chart.values.size(), 4u);
    EXPECT_EQ(chart.values[0].point, 1);  // hour 9
    EXPECT_EQ(chart.values[3].point, 6);  // hour 14
    EXPECT_EQ(chart.values[1].value, 27);
    EXPECT_EQ(chart.pointLabels[0], (std::pair<int, std::string>{1, "9"}));
    EXPECT_EQ(chart.header, "Totalt antal bes\xF6kare: 45");
    EXPECT_EQ(chart.xAxisText, "Klockslag timme");

    // The same day again is a second, identical series; clearing empties the chart.
    Add("2024-05-06", "2024-05-06", kHourly);
    ASSERT_EQ(stats.HourSeries().size(), 2u);
    EXPECT_EQ(stats.HourSeries()[1].caption, s.caption);
    EXPECT_EQ(stats.HourSeries()[1].hours, s.hours);
    stats.Clear();
    EXPECT_FALSE(stats.HasSeries());
    EXPECT_TRUE(stats.ExportLines(true).empty());
}

// Three days day by day without hours: three entries numbered 1 to 3, one bar each.
TEST_P(VisitorStatisticsTest, DayByDayTotals) {
    EXPECT_EQ(Add("2024-05-06", "2024-05-08", kDaily), ChartKind::Daily);
    ASSERT_EQ(stats.DayEntries().size(), 3u);
    EXPECT_EQ(stats.DayEntries()[0].caption, "M\xE5n 06/05: 45");
    EXPECT_EQ(stats.DayEntries()[1].caption, "Tis 07/05: 4");
    EXPECT_EQ(stats.DayEntries()[2].caption, "Ons 08/05: 12");
    const ChartData chart = stats.DailyChart();
    ASSERT_EQ(chart.values.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(chart.values[i].series, i + 1);
        EXPECT_EQ(chart.values[i].point, i + 1);
    }
    EXPECT_TRUE(chart.pointLabels.empty());  // the point numbers
    EXPECT_EQ(chart.xAxisText, "");
    EXPECT_EQ(stats.ExportLines(false),
              (std::vector<std::string>{"Datum > Antal", "M\xE5n 06/05: 45;;45", "Tis 07/05: 4;;4", "Ons 08/05: 12;;12"}));
    // A day before the first one: nothing, and no message.
    EXPECT_EQ(Add("2024-05-09", "2024-05-05", kDaily), ChartKind::Daily);
    EXPECT_EQ(stats.DayEntries().size(), 3u);
    EXPECT_EQ(lastWarning, "");
}

// A range per unit without hours: a unit that counted nobody keeps its entry number, so the
// unit after it is entry 3.
TEST_P(VisitorStatisticsTest, RangePerUnitKeepsTheNumberOfAnEmptyUnit) {
    EXPECT_EQ(Add("2024-05-06", "2024-05-08", {false, false, true}), ChartKind::Daily);
    ASSERT_EQ(stats.DayEntries().size(), 3u);
    EXPECT_EQ(stats.DayEntries()[0].caption, "ID:1 M\xE5n 06/05-Ons 08/05: 50");
    EXPECT_EQ(stats.DayEntries()[0].label, "2024-05-06-2024-05-08");
    EXPECT_EQ(stats.DayEntries()[1].caption, "");
    EXPECT_EQ(stats.DayEntries()[2].caption, "ID:3 M\xE5n 06/05-Ons 08/05: 11");
    const ChartData chart = stats.DailyChart();
    ASSERT_EQ(chart.values.size(), 2u);
    EXPECT_EQ(chart.values[1].series, 3);
}

// Per unit per hour over the range: one series per unit, its sum added to its legend once,
// its short text the range; the export writes all 24 hours of each series.
TEST_P(VisitorStatisticsTest, RangePerUnitPerHourAndItsExport) {
    EXPECT_EQ(Add("2024-05-06", "2024-05-08", {false, true, true}), ChartKind::Hourly);
    ASSERT_EQ(stats.HourSeries().size(), 3u);
    EXPECT_EQ(stats.HourSeries()[0].caption, "ID:1 M\xE5n 06/05-Ons 08/05: ");
    EXPECT_EQ(stats.HourSeries()[0].label, "2024-05-06-2024-05-08");
    stats.HourlyChart(true);
    stats.HourlyChart(true);  // drawn again: the sum stays added once
    EXPECT_EQ(stats.HourSeries()[0].caption, "ID:1 M\xE5n 06/05-Ons 08/05:  50");
    EXPECT_EQ(stats.HourSeries()[1].caption, "ID:2 M\xE5n 06/05-Ons 08/05:  0");
    const auto lines = stats.ExportLines(true);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Datum > Klockslag timme 1-24");
    EXPECT_EQ(lines[1], "ID:1 M\xE5n 06/05-Ons 08/05:  50;0;0;0;0;0;0;0;4;10;20;0;0;0;5;0;11;0;0;0;0;0;0;0;0;");
}

// Nothing counted in a range is said; a bad date or a missing table ends the adding quietly.
TEST_P(VisitorStatisticsTest, NothingCountedAndErrors) {
    EXPECT_EQ(Add("2023-01-01", "2023-01-31", {false, true, false}), ChartKind::None);
    EXPECT_EQ(lastWarning, "Ingen statistik fr\xE5n bes\xF6ksr\xE4knare");
    EXPECT_EQ(Add("2023-01-01", "2023-01-31", {false, false, false}), ChartKind::None);
    EXPECT_EQ(lastWarning, "Ingen statistik fr\xE5n bes\xF6ksr\xE4knare");
    EXPECT_EQ(Add("2024-02-30", "", kHourly), ChartKind::None);
    EXPECT_EQ(lastWarning, "");
    session->connection().Run("drop table PC_Values", false);
    EXPECT_EQ(Add("2024-05-06", "", kHourly), ChartKind::None);
    EXPECT_FALSE(stats.HasSeries());
}

// The dates reach the statements in one form whatever the regional settings; hours outside
// the day (a missing hour reads as 0) are left out of the series.
TEST_P(VisitorStatisticsTest, RegionalDatesAndHoursOutsideTheDay) {
    session->connection().Run("insert into PC_Values (PCD_LopNr, Hour, Value, UnitID) values (1, NULL, 2, 1), (1, 25, 9, 1)", false);
    Regional().shortDateFormat = "dd/mm/yyyy";
    Regional().dateSeparator = '.';
    Add("06.05.2024", "", kHourly);
    ASSERT_EQ(stats.HourSeries().size(), 1u);
    EXPECT_EQ(stats.HourSeries()[0].caption, "M\xE5n 06/05: 56");
    EXPECT_EQ(stats.HourSeries()[0].hours[10], 27);
    EXPECT_EQ(stats.HourlyChart(false).header, "Totalt antal bes\xF6kare: 45");
}

INSTANTIATE_TEST_SUITE_P(Backends, VisitorStatisticsTest, ::testing::Values("sqlite", "odbc"),
                         [](const auto& info) { return info.param; });

TEST(VisitorStatisticsStatements, AsTheHostReadsThem) {
    const auto lines = HourlyStatement(OneDayCondition(45418), false);  // 2024-05-06
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where Datum = '2024-05-06 00:00:00') group by Hour with rollup) ");
    EXPECT_EQ(lines[2][0], '\t');
    EXPECT_EQ(lines[3], "from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where Datum = '2024-05-06 00:00:00' ) ");
    EXPECT_EQ(lines[6], "select -2 as Hour");
    const auto perUnit = TotalStatement(RangeCondition(45418, 45420), true);
    EXPECT_EQ(perUnit, (std::vector<std::string>{
        "Select Sum(Value) Total, UnitID from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where Datum >= '2024-05-06 00:00:00' and Datum <= '2024-05-08 00:00:00')  ",
        "Group By UnitID"}));
}

}  // namespace
}  // namespace vandrel::peoplecounter
