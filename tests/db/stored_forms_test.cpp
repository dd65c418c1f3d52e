// Rows the exports cannot see: date-times in another form than the stored one and NULL keys,
// found on a real SQLite file, warned about for a period, and the dates with one reading
// rewritten.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <string>
#include <vector>

#include "db/demo/demo_shop.h"
#include "db/result_columns.h"
#include "db/session.h"
#include "db/stored_forms.h"
#include "host/period_check.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"

namespace vandrel::db {
namespace {

TEST(StoredForms, EachValueHasOneReadingOrNone) {
    struct Case {
        Value value;
        const char* want;  // storage text, nullptr: no reading
    };
    const Case cases[] = {
        {Value::OfText("2024-03-02 00:00:00"), "2024-03-02"},
        {Value::OfText("2024-03-02T00:00:00"), "2024-03-02"},
        {Value::OfText("2024-03-02T14:05:09.5"), "2024-03-02 14:05:09.500"},
        {Value::OfText("2024-03-02 00:00:00.000"), "2024-03-02"},
        {Value::OfText("2024-2-7"), "2024-02-07"},
        {Value::OfText("2024/02/07 9:30"), "2024-02-07 09:30:00"},
        {Value::OfText("2024.12.31"), "2024-12-31"},
        {Value::OfText("20240302"), "2024-03-02"},
        {Value::OfText(" 2024-03-02 "), "2024-03-02"},
        {Value::OfFloat(2460371.5), "2024-03-02"},                 // julian day
        {Value::OfFloat(2460372.0), "2024-03-02 12:00:00"},
        {Value::OfInteger(1709337600), "2024-03-02"},              // Unix seconds
        {Value::OfInteger(1709337600123), "2024-03-02 00:00:00.123"},  // Unix milliseconds
        {Value::OfFloat(45353.75), "2024-03-02 18:00:00"},         // the platform's day count
        {Value::OfInteger(20240302), "2024-03-02"},
        {Value::OfText("02/03/2024"), nullptr},                    // day or month first: no telling
        {Value::OfText("2024-02-30"), nullptr},
        {Value::OfText("2024-03-02 25:00"), nullptr},
        {Value::OfText("2024-03-02Z"), nullptr},
        {Value::OfText("2024-03/02"), nullptr},
        {Value::OfText("yesterday"), nullptr},
        {Value::OfInteger(5000000), nullptr},                      // in no plausible range
        {Value::OfInteger(-1), nullptr},
        {Value::Null(), nullptr},
    };
    for (const Case& c : cases) {
        const auto reading = UnambiguousDateReading(c.value);
        SCOPED_TRACE(c.value.type == Value::Type::Text ? c.value.text : std::to_string(c.value.real + c.value.integer));
        if (c.want) {
            ASSERT_TRUE(reading.has_value());
            EXPECT_EQ(DateTimeStorageText(*reading), c.want);
        } else {
            EXPECT_FALSE(reading.has_value()) << DateTimeStorageText(*reading);
        }
    }
}

class StoredFormsShop : public ::testing::Test {
protected:
    void SetUp() override {
        session = Session::Open("sqlite:" + dir.file("shop.db"));
        demo::ApplyHostSchema(*session);
        // Written past the library (another program, a hand-made import): the library's own
        // statements would store its midnight literals in the stored form.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dir.file("shop.db").c_str(), &raw), SQLITE_OK);
        auto Run = [&](const std::string& statement) {
            ASSERT_EQ(sqlite3_exec(raw, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        };
        for (const std::string values :
             {"(1, 11, 1, '2024-03-01')", "(2, 11, 1, '2024-03-31')", "(3, 12, 1, '2024-03-31 00:00:00')",
              "(4, 13, 1, '2024-03-15T00:00:00')", "(5, 14, 1, 2460371.5)", "(6, 15, 1, '2024-3-5')",
              "(7, 16, 1, '05/03/2024')", "(8, NULL, 1, '2024-03-20')", "(9, 17, NULL, '2024-04-02')",
              "(10, 18, 1, '2024-04-02 00:00:00')", "(11, 19, 1, NULL)", "(12, 20, 1, '2024-03-31 14:05:00')"})
            Run("insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum) values " + values);
        Run("insert into Historik (LopNr, Datum) values (1, '2024-03-10T08:00:00')");
        sqlite3_close(raw);
    }
    std::vector<std::string> Column(const std::string& statement) {
        std::vector<std::string> texts;
        for (const auto& row : session->connection().Run(statement, true).rows)
            texts.push_back(row[0].type == Value::Type::DateTime ? DateTimeStorageText(row[0].dateTime) : row[0].text);
        return texts;
    }
    static std::string Describe(const std::vector<UnseenRows>& found) {
        std::string s;
        for (const UnseenRows& u : found)
            s += u.table + "." + u.column + (u.reason == UnseenRows::Reason::NullKey ? " null " : " form ") +
                 std::to_string(u.rows) + "/" + std::to_string(u.fixable) + " " + u.example + "\n";
        return s;
    }

    test::TempDir dir;
    std::shared_ptr<Session> session;
};

TEST_F(StoredFormsShop, TheWholeCheckNamesEveryColumnWithRowsTheExportsCannotSee) {
    EXPECT_EQ(Describe(CheckStoredForms(*session)),
              "Historik.Datum form 1/1 2024-03-10T08:00:00\n"
              "Varuforsalj.Datum form 6/5 2460371.5\n"
              "Varuforsalj.Datum null 1/0 \n"
              "Varuforsalj.ForsNr null 1/0 \n"
              "Varuforsalj.TerminalID null 1/0 \n");
}

// The cheap part for March: the midnight-with-time row of the 31st (which '<= 2024-03-31'
// leaves out), the T form, the julian number, the unpadded date, the unreadable one and the
// NULL receipt number of the 20th; not April's rows, not the stored 14:05 of the 31st.
TEST_F(StoredFormsShop, ThePeriodCheckCountsTheRowsOfThePeriodOnly) {
    EXPECT_EQ(Describe(CheckPeriodRows(*session, ReceiptTables(), "2024-03-01", "2024-03-31")),
              "Varuforsalj.Datum form 5/4 2460371.5\n"
              "Varuforsalj.ForsNr null 1/0 \n"
              "Historik.Datum form 1/1 2024-03-10T08:00:00\n");
    EXPECT_EQ(Describe(CheckPeriodRows(*session, ReceiptTables(), "2024-04-01", "2024-04-30")),
              "Varuforsalj.Datum form 2/1 05/03/2024\n"
              "Varuforsalj.TerminalID null 1/0 \n");
    EXPECT_EQ(Describe(CheckPeriodRows(*session, ReceiptTables(), "2023-01-01", "2023-12-31")),
              "Varuforsalj.Datum form 1/0 05/03/2024\n");  // an unreadable date may be any day's
}

TEST_F(StoredFormsShop, FixingRewritesTheDatesWithOneReadingInOneGo) {
    EXPECT_EQ(FixStoredDates(*session), 6);
    EXPECT_EQ(Column("select substr(Datum, 1) from Varuforsalj order by LopNr"),
              (std::vector<std::string>{"2024-03-01", "2024-03-31", "2024-03-31", "2024-03-15", "2024-03-02", "2024-03-05",
                                        "05/03/2024", "2024-03-20", "2024-04-02", "2024-04-02", "", "2024-03-31 14:05:00"}));
    EXPECT_EQ(Column("select substr(Datum, 1) from Historik"), (std::vector<std::string>{"2024-03-10 08:00:00"}));
    // The exports see them now: the 31st of March holds three receipts.
    EXPECT_EQ(Column("select count(*) from Varuforsalj where Datum >= '2024-03-31' and Datum <= '2024-03-31'").size(), 1u);
    EXPECT_EQ(session->connection().Run("select count(*) from Varuforsalj where Datum = '2024-03-31'", true).rows[0][0].integer, 2);
    EXPECT_EQ(Describe(CheckStoredForms(*session)),
              "Varuforsalj.Datum form 1/0 05/03/2024\n"
              "Varuforsalj.Datum null 1/0 \n"
              "Varuforsalj.ForsNr null 1/0 \n"
              "Varuforsalj.TerminalID null 1/0 \n");
    EXPECT_EQ(FixStoredDates(*session), 0);
}

TEST_F(StoredFormsShop, AnExportOfThePeriodWarnsOnceAndGoesOn) {
    SetCurrentSession(session);
    ui::RecordingUi ui;
    {
        TF_Vandrel window(ui, true);
        WarnAboutRowsThePeriodMisses(window, ReceiptTables(), "2024-03-01", "2024-03-31");
        // Another period: only the date that cannot be read, which may be any day's.
        WarnAboutRowsThePeriodMisses(window, ReceiptTables(), "2022-01-01", "2022-01-31");
    }
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text,
              "Rows of the period 2022-01-01 to 2022-01-31 are left out of this export:\n"
              "Varuforsalj.Datum: 1 row(s) with a date-time not in the stored form (e.g. '05/03/2024')\n"
              "Run \"vandrel check-db\" to see them.");
    EXPECT_EQ(ui.messages[0].kind, ui::MessageKind::Warning);
    EXPECT_EQ(ui.messages[0].text,
              "Rows of the period 2024-03-01 to 2024-03-31 are left out of this export:\n"
              "Varuforsalj.Datum: 5 row(s) with a date-time not in the stored form (e.g. '2460371.5')\n"
              "Varuforsalj.ForsNr: 1 row(s) where it is NULL\n"
              "Historik.Datum: 1 row(s) with a date-time not in the stored form (e.g. '2024-03-10T08:00:00')\n"
              "Run \"vandrel check-db\" to see them; \"vandrel check-db --fix-dates\" rewrites the dates that have one reading.");
    SetCurrentSession(nullptr);
}

}  // namespace
}  // namespace vandrel::db
