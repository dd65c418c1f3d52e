// The column text form of values, and what opening a session refuses.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/errors.h"
#include "common/regional.h"
#include "db/query.h"
#include "db/result_columns.h"
#include "db/row_store.h"
#include "db/session.h"

namespace vandrel::db {
namespace {

// Doubles are written with the fewest digits that read back the same, up to 15 significant digits,
// so 0.1 + 0.2 shows 0,3 and 2/3 ends in 667. Plain notation covers up to 15 integer digits and
// down to 0,0001, while 1e15 and 0.00001 switch to E form. Negative zero shows as 0.
TEST(ValueText, FloatsShortestWithAtMostFifteenDigits) {
    // Regional settings are global, so they are reset to get the default decimal comma whatever an
    // earlier test left.
    ResetRegionalSettings();
    const std::pair<double, const char*> cases[] = {
        {1234.5, "1234,5"},       {0.1 + 0.2, "0,3"},          {-0.0, "0"},
        {2.0 / 3.0, "0,666666666666667"}, {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},           {0.0001, "0,0001"},          {0.00001, "1E-5"},
        {-1.5e-7, "-1,5E-7"},     {100, "100"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(ValueText(Value::OfFloat(value)), text) << value;
    // The point applies only within this scope.
    ScopedDecimalSeparator point('.');
    EXPECT_EQ(ValueText(Value::OfFloat(-1234.5)), "-1234.5");
}

TEST(ValueText, OtherTypes) {
    ResetRegionalSettings();
    // Null is written as empty text, and text bytes pass through unchanged.
    EXPECT_EQ(ValueText(Value::Null()), "");
    EXPECT_EQ(ValueText(Value::OfInteger(-42)), "-42");
    EXPECT_EQ(ValueText(Value::OfText("Sm\xF6r")), "Sm\xF6r");
    // A date-time at exactly midnight is written as its date alone; one second past midnight
    // brings back the full time.
    DateTime d{2024, 1, 31, 0, 0, 0, 0};
    EXPECT_EQ(ValueText(Value::OfDateTime(d)), "2024-01-31");
    d.second = 1;
    EXPECT_EQ(ValueText(Value::OfDateTime(d)), "2024-01-31 00:00:01");
    // The short format sets the order of day, month and year, the regional separator replaces its
    // slash, and the time keeps its colons; the reset afterwards restores the defaults for later
    // tests.
    Regional().shortDateFormat = "dd/mm/yyyy";
    Regional().dateSeparator = '.';
    EXPECT_EQ(ValueText(Value::OfDateTime(d)), "31.01.2024 00:00:01");
    ResetRegionalSettings();
}

TEST(DateTimeTexts, ParsedAndWrittenInStorageForm) {
    DateTime d;
    // A fraction of a second becomes milliseconds (.5 is 500) and is written back with three
    // digits.
    ASSERT_TRUE(ParseDateTimeText("2024-02-29 23:59:58.5", d));
    EXPECT_EQ(d.millisecond, 500);
    EXPECT_EQ(DateTimeStorageText(d), "2024-02-29 23:59:58.500");
    // A T between date and time and missing seconds are accepted on input; the storage text uses a
    // space and includes seconds.
    ASSERT_TRUE(ParseDateTimeText("2024-01-31T14:05", d));
    EXPECT_EQ(DateTimeStorageText(d), "2024-01-31 14:05:00");
    ASSERT_TRUE(ParseDateTimeText("2024-01-31 00:00:00.000", d));
    EXPECT_EQ(DateTimeStorageText(d), "2024-01-31");
    // Refused: a day that does not exist (2023 is no leap year), month 13, hour 24, a one-digit
    // month, a time without a date, an hour alone, a dot with no digits after it, and trailing
    // characters.
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-01-31 24:00", "2024-1-31", "14:05", "2024-01-31 14",
                            "2024-01-31 14:05:00.", "2024-01-31x"})
        EXPECT_FALSE(ParseDateTimeText(bad, d)) << bad;
}

TEST(ColumnNames, RepeatedNamesNumberedInOrder) {
    // Names match without regard to case, and numbering starts at _1: lopnr and PRIS get _1,
    // Pris_1 then clashes with PRIS_1 and becomes Pris_1_1, and the last Pris finds _1 taken and
    // gets Pris_2. The empty name stays as it is.
    std::vector<std::string> names = {"LopNr", "Pris", "lopnr", "PRIS", "Pris_1", "Pris", ""};
    MakeColumnNamesUnique(names);
    EXPECT_EQ(names, (std::vector<std::string>{"LopNr", "Pris", "lopnr_1", "PRIS_1", "Pris_1_1", "Pris_2", ""}));
}

TEST(Sessions, BadConnectionStringsAreDatabaseErrors) {
    // An unknown scheme, a missing folder, a missing ODBC driver and an unknown dialect option
    // each give DatabaseError, and so does ResolveDatabase when there is no current session.
    EXPECT_THROW(Session::Open("mysql:shop"), DatabaseError);
    EXPECT_THROW(Session::Open("sqlite:/no/such/folder/shop.db"), DatabaseError);
    EXPECT_THROW(Session::Open("odbc:Driver=/no/such/driver.so;Database=x;"), DatabaseError);
    EXPECT_THROW(Session::Open("odbc:Driver=x;VandrelDialect=Oracle;"), DatabaseError);
    SetCurrentSession(nullptr);
    EXPECT_THROW(ResolveDatabase("Database"), DatabaseError);
}

}  // namespace
}  // namespace vandrel::db

namespace vandrel::db {
namespace {

TEST(RowStore, RowsOfEverySizeReadBackAsStored) {
    RowStore rows;
    const std::string big(3 << 20, 'x');  // larger than a block
    // Row 777 holds the 3 MiB text, and rows 776 and 778 are read to show that its neighbours are
    // still found. A null float every third row and text lengths of 0 to 39 vary the row size.
    for (int r = 0; r < 50000; ++r) {
        rows.BeginRow();
        rows.AddInteger(r);
        if (r % 3 == 0) rows.AddNull(); else rows.AddFloat(r / 4.0);
        rows.AddText(r == 777 ? big : std::string(static_cast<std::size_t>(r % 40), static_cast<char>('a' + r % 26)));
        rows.AddDateTime(DateTime{2024, 1 + r % 12, 1 + r % 28, r % 24, r % 60, r % 60, r % 1000});
        rows.EndRow();
    }
    ASSERT_EQ(rows.size(), 50000u);
    std::vector<Value> row;
    for (int r : {0, 1, 776, 777, 778, 12345, 49999}) {
        rows.ReadRow(static_cast<std::size_t>(r), row);
        ASSERT_EQ(row.size(), 4u);
        EXPECT_EQ(row[0].integer, r);
        if (r % 3 == 0) EXPECT_TRUE(row[1].IsNull()); else EXPECT_DOUBLE_EQ(row[1].real, r / 4.0);
        EXPECT_EQ(row[2].text.size(), r == 777 ? big.size() : static_cast<std::size_t>(r % 40));
        EXPECT_EQ(row[3].dateTime, (DateTime{2024, 1 + r % 12, 1 + r % 28, r % 24, r % 60, r % 60, r % 1000}));
        Value v;
        rows.Read(static_cast<std::size_t>(r), 3, v);
        EXPECT_EQ(v.type, Value::Type::DateTime);
    }
    std::size_t walked = 0;
    // The walk visits each row once; 50000 rows of four values make 200000.
    for (const auto& x : rows) walked += x.size();
    EXPECT_EQ(walked, 200000u);
}

// Integers and texts are packed in the smallest form that holds them: every boundary of the
// forms reads back as stored, and a column after each is still found.
TEST(RowStore, EveryPackedFormReadsBackAndIsSkippedOver) {
    // The values sit either side of the 8-, 16- and 32-bit signed limits, with the 64-bit extremes
    // at the end.
    const std::int64_t integers[] = {0, -1, 127, -128, 128, -129, 32767, -32768, 32768, -32769,
                                     2147483647, -2147483647 - 1, 2147483648LL, -2147483649LL,
                                     INT64_MAX, INT64_MIN};
    const std::size_t textSizes[] = {0, 1, 255, 256, 70000};
    RowStore rows;
    for (std::int64_t i : integers)
        for (std::size_t n : textSizes) {
            rows.BeginRow();
            rows.AddInteger(i);
            rows.AddText(std::string(n, 'k'));
            rows.AddInteger(i == INT64_MIN ? i : -i);  // its negation would overflow
            rows.AddText("end");
            rows.EndRow();
        }
    std::size_t r = 0;
    Value v;
    for (std::int64_t i : integers)
        for (std::size_t n : textSizes) {
            SCOPED_TRACE(std::to_string(i) + ", text of " + std::to_string(n));
            // Reading columns 2 and 3 checks that the packed value before each one was skipped
            // over by its correct length.
            rows.Read(r, 0, v);
            EXPECT_EQ(v.type, Value::Type::Integer);
            EXPECT_EQ(v.integer, i);
            rows.Read(r, 1, v);
            EXPECT_EQ(v.text, std::string(n, 'k'));
            rows.Read(r, 2, v);
            EXPECT_EQ(v.integer, i == INT64_MIN ? i : -i);
            rows.Read(r, 3, v);
            EXPECT_EQ(v.text, "end");
            ++r;
        }
}

}  // namespace
}  // namespace vandrel::db
