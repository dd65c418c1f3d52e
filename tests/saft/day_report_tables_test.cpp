// The export's own EnsureDayReportTables on both backends: a shop without the day-report
// tables gets them, with the columns and unique running numbers the day reports are read by.
#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/regional.h"
#include "db/query.h"
#include "db/session.h"
#include "host/export_window.h"
#include "saft/saft_export.h"
#include "support/backends.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"

namespace vandrel::saft {
namespace {

class DayReportTables : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "odbc" && !test::SqliteOdbcDriverInstalled()) GTEST_SKIP() << "SQLite ODBC driver not installed";
        ResetRegionalSettings();
        session_ = db::Session::Open(test::BackendConnectionString(GetParam(), dir_.file("shop.db")));
        db::SetCurrentSession(session_);
    }
    void TearDown() override { db::SetCurrentSession(nullptr); }
    void Exec(const std::string& statement) { session_->connection().Run(statement, false); }

    test::TempDir dir_;
    std::shared_ptr<db::Session> session_;
    ui::RecordingUi ui_;
};

TEST_P(DayReportTables, CreatedWhenMissingAndLeftAloneWhenPresent) {
    TF_Vandrel window(ui_, false);
    ASSERT_TRUE(EnsureDayReportTables(window));
    Exec("Insert into DagsRapport (LopNr, Funktion, Rubrik, Rubrik2, Datum, Tid, Sign, TerminalID) "
         "Values(1, 'Z;12;345', '2024-01-31', '1', '2024-01-31', '22:10', 'ANNA', 1)");
    ASSERT_TRUE(EnsureDayReportTables(window));  // present now: nothing is made again, the row stays
    EXPECT_THROW(Exec("Insert into DagsRapport (LopNr) Values(1)"), DatabaseError);  // unique LopNr
    Exec("Insert into DagsRapportRader (LopNrRad, VardeTyp, Varde) Values(1, 1, 1500)");
    Exec("Insert into DagsRapportRader (LopNrRad, VardeTyp, Varde) Values(1, 2, 12.35)");

    db::Query q;
    q.Add("Select * from Dagsrapport where (SubString(Funktion,1,1) = 'Z' or SubString(Funktion,1,1)= 'X') ");
    q.Add("And Rubrik >= '2024-01-01' and Rubrik <= '2024-01-31'");
    q.Add("Order by LopNr");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.AsString("Funktion"), "Z;12;345");
    EXPECT_EQ(q.AsString("Tid"), "22:10");
    q.Close();
    q.Clear();
    q.Add("select * from DagsRapportRader where LopNrRad = 1 order by LopNr");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.AsString("LopNr"), "1");  // numbered by the table itself
    EXPECT_EQ(q.AsString("Varde"), "1500");
    EXPECT_EQ(q.FieldByName("Varde").AsVariant().type, db::Value::Type::Float);
    q.Next();
    EXPECT_EQ(q.AsString("LopNr"), "2");
    EXPECT_EQ(q.AsString("Varde"), "12,35");
    EXPECT_TRUE(ui_.messages.empty());
}

// A shop whose day-report table cannot be made (a view of that name is in the way): false,
// without a message or an exception.
TEST_P(DayReportTables, FalseWhenTheTablesCannotBeMade) {
    Exec("Create View DagsRapportRader as select 1 as LopNr");
    TF_Vandrel window(ui_, false);
    // DagsRapport is missing; making DagsRapportRader fails on the view in its place.
    EXPECT_FALSE(EnsureDayReportTables(window));
    EXPECT_TRUE(ui_.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, DayReportTables, ::testing::Values(std::string("sqlite"), std::string("odbc")),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vandrel::saft
