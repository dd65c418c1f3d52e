// The conversions of the SQL Server road (ODBC without the SQLite dialect): the column types
// the driver reports decide how each value is fetched. SQLite's ODBC driver, opened without
// "VandrelDialect=SQLite", goes down that road and reports date-times as timestamps, dates as
// dates, NUMERIC, REAL and FLOAT as floating point and texts as bytes passed through, so those
// conversions are shown here. (It reports DECIMAL, MONEY and CHAR as VARCHAR: decimal and money
// columns and CHAR padding only show against a real server, tests/mssql.)
#include <gtest/gtest.h>

#include <string>

#include "common/codec.h"
#include "common/regional.h"
#include "db/query.h"
#include "db/session.h"
#include "support/backends.h"
#include "support/test_support.h"

namespace vandrel::db {
namespace {

class OdbcConversions : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::SqliteOdbcDriverInstalled()) GTEST_SKIP() << "SQLite ODBC driver not installed";
        ResetRegionalSettings();
        session_ = Session::Open(std::string("odbc:Driver=") + test::kSqliteOdbcDriver + ";Database=" + dir_.file("k.db") + ";");
        SetCurrentSession(session_);
        for (const std::string& statement :
             {std::string("Create Table Konv (LopNr INT, Tid DATETIME, Dag DATE, Belopp NUMERIC(18,2), Kurs FLOAT, Namn VARCHAR(40))"),
              "Insert into Konv Values(1, '2024-01-31 14:05:06.250', '2024-02-29', 1234.56, 0.1, '" + kName + "')",
              std::string("Insert into Konv Values(2, '2024-03-05 09:41:00', null, -0.5, 12, null)"),
              std::string("Insert into Konv Values(3, '2024-12-31 00:00:00', '2024-12-31', 0, 1e-3, '')")})
            session_->connection().Run(statement, false);
    }
    void TearDown() override {
        SetCurrentSession(nullptr);
        ResetRegionalSettings();
    }
    void Open(const std::string& statement) {
        q_.Close();
        q_.Clear();
        q_.Add(statement);
        q_.Open();
    }

    const std::string kName = Utf8ToCp1252("Smörgås Ärlig € «x»");
    test::TempDir dir_;
    std::shared_ptr<Session> session_;
    Query q_;
};

TEST_F(OdbcConversions, TheSqlServerRoadIsTaken) { EXPECT_EQ(session_->dialect(), Dialect::SqlServer); }

// Hours, minutes, seconds and milliseconds each from their own part of the timestamp.
TEST_F(OdbcConversions, TimestampsAndDatesReadAsDateTimes) {
    Open("select LopNr, Tid, Dag from Konv order by LopNr");
    ASSERT_EQ(q_.RecordCount(), 3);
    const Value& tid = q_.FieldByName("Tid").AsVariant();
    ASSERT_EQ(tid.type, Value::Type::DateTime);
    EXPECT_EQ(tid.dateTime.year, 2024);
    EXPECT_EQ(tid.dateTime.month, 1);
    EXPECT_EQ(tid.dateTime.day, 31);
    EXPECT_EQ(tid.dateTime.hour, 14);
    EXPECT_EQ(tid.dateTime.minute, 5);
    EXPECT_EQ(tid.dateTime.second, 6);
    EXPECT_EQ(tid.dateTime.millisecond, 250);
    EXPECT_EQ(q_.AsString("Tid"), "2024-01-31 14:05:06");
    EXPECT_NEAR(q_.AsFloat("Tid"), 45322 + (14 * 3600 + 5 * 60 + 6.25) / 86400.0, 1e-9);
    EXPECT_EQ(q_.FieldByName("Dag").AsVariant().type, Value::Type::DateTime);
    EXPECT_EQ(q_.AsString("Dag"), "2024-02-29");
    q_.Next();
    EXPECT_EQ(q_.AsString("Tid"), "2024-03-05 09:41:00");
    EXPECT_TRUE(q_.FieldByName("Dag").IsNull());
    q_.Next();
    EXPECT_EQ(q_.AsString("Tid"), "2024-12-31");  // midnight: the date alone
    // In the regional forms.
    Regional().shortDateFormat = "dd/mm/yyyy";
    Regional().dateSeparator = '.';
    Regional().timeSeparator = '.';
    Open("select Tid from Konv where LopNr = 2");
    EXPECT_EQ(q_.AsString("Tid"), "05.03.2024 09.41.00");
}

TEST_F(OdbcConversions, NumbersReadAsFloatingPointAndIntegers) {
    Open("select LopNr, Belopp, Kurs from Konv order by LopNr");
    EXPECT_EQ(q_.FieldByName("LopNr").AsVariant().type, Value::Type::Integer);
    EXPECT_EQ(q_.FieldByName("Belopp").AsVariant().type, Value::Type::Float);
    EXPECT_DOUBLE_EQ(q_.AsFloat("Belopp"), 1234.56);
    EXPECT_EQ(q_.AsString("Belopp"), "1234,56");
    EXPECT_EQ(q_.AsString("Kurs"), "0,1");
    q_.Next();
    EXPECT_EQ(q_.AsString("Belopp"), "-0,5");
    EXPECT_EQ(q_.AsInteger("Kurs"), 12);
    q_.Next();
    EXPECT_EQ(q_.AsString("Belopp"), "0");
    EXPECT_EQ(q_.AsString("Kurs"), "0,001");
}

// Windows-1252 bytes go to the server as they are, in literals and names, and come back so.
TEST_F(OdbcConversions, Windows1252TextsPassUnchanged) {
    Open("select Namn as \"" + Utf8ToCp1252("Namn på kvitto") + "\" from Konv where Namn = '" + kName + "'");
    ASSERT_EQ(q_.RecordCount(), 1);
    EXPECT_EQ(q_.AsString(Utf8ToCp1252("Namn på kvitto")), kName);
    Open("select Namn from Konv order by LopNr");
    q_.Next();
    EXPECT_TRUE(q_.FieldByName("Namn").IsNull());
    q_.Next();
    EXPECT_EQ(q_.AsString("Namn"), "");
    EXPECT_FALSE(q_.FieldByName("Namn").IsNull());
}

}  // namespace
}  // namespace vandrel::db
