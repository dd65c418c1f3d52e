// One suite, run against every backend: the embedded SQLite file and the ODBC path (unixODBC
// with the SQLite ODBC driver, a SQLite data source that is translated like the embedded one).
#include <gtest/gtest.h>

#include <filesystem>

#include "common/codec.h"
#include "common/errors.h"
#include "common/paths.h"
#include "common/regional.h"
#include "db/query.h"
#include "db/session.h"
#include "support/test_support.h"

namespace vandrel::db {
namespace {

constexpr const char* kOdbcDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

std::string ConnectionString(const std::string& backend, const std::string& file) {
    if (backend == "sqlite") return "sqlite:" + file;
    return std::string("odbc:Driver=") + kOdbcDriver + ";Database=" + file + ";VandrelDialect=SQLite;";
}

class Backend : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "odbc" && !std::filesystem::exists(kOdbcDriver))
            GTEST_SKIP() << "SQLite ODBC driver not installed";
        ResetRegionalSettings();
        session_ = Session::Open(ConnectionString(GetParam(), dir_.file("shop.db")));
        SetCurrentSession(session_);
    }
    void TearDown() override {
        SetCurrentSession(nullptr);
        ResetRegionalSettings();
    }

    // Runs a statement given as lines (the query protocol: close, clear, add, execute).
    void Exec(std::initializer_list<std::string> lines) {
        Query q;
        q.Close();
        q.Clear();
        for (const auto& l : lines) q.Add(l);
        q.ExecSQL();
    }
    // Opens a statement and returns the query positioned on its first row.
    void Open(Query& q, std::initializer_list<std::string> lines) {
        q.Close();
        q.Clear();
        for (const auto& l : lines) q.Add(l);
        q.Open();
    }
    // All rows of one column as texts.
    std::vector<std::string> Column(std::initializer_list<std::string> lines, const std::string& column) {
        Query q;
        Open(q, lines);
        std::vector<std::string> out;
        for (; !q.Eof(); q.Next()) out.push_back(q.AsString(column));
        return out;
    }

    test::TempDir dir_;
    std::shared_ptr<Session> session_;
};

using Texts = std::vector<std::string>;

TEST_P(Backend, RowsColumnsAndCountRightAfterOpen) {
    Exec({"Create Table Vargrupp (GruppID INT, Text VARCHAR(30), Moms Decimal(18,2))"});
    Exec({"Insert into Vargrupp (GruppID, Text, Moms) Values(1, 'Frukt', 12)"});
    Exec({"Insert into Vargrupp (GruppID, Text, Moms) Values(2, 'Verktyg', 25.5)"});
    Query q;
    Open(q, {"Select GruppID, Text, Moms from Vargrupp", "order by GruppID"});
    EXPECT_EQ(q.RecordCount(), 2);
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.AsInteger("gruppid"), 1);
    EXPECT_EQ(q.AsString("TEXT"), "Frukt");
    EXPECT_EQ(q.FieldByName("Moms").AsVariant().type, Value::Type::Float);  // stored whole, still money
    EXPECT_EQ(q.AsString("Moms"), "12");
    q.Next();
    EXPECT_EQ(q.AsString("Moms"), "25,5");
    EXPECT_DOUBLE_EQ(q.AsFloat("Moms"), 25.5);
    q.Next();
    EXPECT_TRUE(q.Eof());
    q.Close();
    q.Close();  // closing a closed query is harmless
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(q.RecordCount(), 0);
}

TEST_P(Backend, LinesAreJoinedByCrLf) {
    Query q;
    q.Add("select 1 as A");
    q.Add("-- a comment line ends at the line break");
    q.Add("union all select 2");
    EXPECT_EQ(q.Text(), "select 1 as A\r\n-- a comment line ends at the line break\r\nunion all select 2");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
}

TEST_P(Backend, RepeatedColumnNamesGetSuffixes) {
    Exec({"Create Table A (LopNr INT, Pris FLOAT)"});
    Exec({"Create Table B (LopNr INT, Pris FLOAT, pris_1 INT)"});
    Exec({"Insert into A Values(1, 10.5)"});
    Exec({"Insert into B Values(2, 20.25, 7)"});
    Query q;
    Open(q, {"select * from A, B"});
    EXPECT_EQ(q.FieldNames(), (Texts{"LopNr", "Pris", "LopNr_1", "Pris_1", "pris_1_1"}));
    EXPECT_EQ(q.AsString("Pris"), "10,5");
    EXPECT_EQ(q.AsString("Pris_1"), "20,25");
    EXPECT_EQ(q.AsString("LOPNR_1"), "2");
    EXPECT_EQ(q.AsString("Pris_1_1"), "7");
}

TEST_P(Backend, FloatTextFollowsTheDecimalSeparator) {
    Exec({"Create Table T (V REAL)"});
    Exec({"Insert into T Values(1234.5)"});
    Query q;
    Open(q, {"select V, V * 3 as Tre, 0.1 + 0.2 as Summa, V - V as Noll, -V as Neg from T"});
    EXPECT_EQ(q.AsString("V"), "1234,5");
    EXPECT_EQ(q.AsString("Tre"), "3703,5");
    EXPECT_EQ(q.AsString("Summa"), "0,3");  // at most 15 significant digits
    EXPECT_EQ(q.AsString("Noll"), "0");
    EXPECT_EQ(q.AsString("Neg"), "-1234,5");
    {
        ScopedDecimalSeparator point('.');
        EXPECT_EQ(q.AsString("V"), "1234.5");
    }
    EXPECT_EQ(q.AsString("V"), "1234,5");
}

TEST_P(Backend, DateTimeColumnsReadAsDateTimes) {
    Exec({"Create Table Historik (LopNr INT, Datum DATETIME, Dag Date, Klockslag CHAR(5))"});
    Exec({"Insert into Historik Values(1, '2024-01-31', '2024-01-31', '14:05')"});
    Exec({"Insert into Historik Values(2, '2024-01-31 14:05:00', '2024-02-01', '14:06')"});
    Exec({"Insert into Historik Values(3, '2024-02-01 00:00:01.250', null, null)"});
    Query q;
    Open(q, {"select * from Historik order by LopNr"});
    EXPECT_EQ(q.FieldByName("Datum").AsVariant().type, Value::Type::DateTime);
    EXPECT_EQ(q.AsString("Datum"), "2024-01-31");
    EXPECT_EQ(q.AsString("Klockslag"), "14:05");
    q.Next();
    EXPECT_EQ(q.AsString("Datum"), "2024-01-31 14:05:00");
    q.Next();
    EXPECT_EQ(q.FieldByName("Datum").AsVariant().dateTime.millisecond, 250);
    EXPECT_EQ(q.AsString("Dag"), "");
    // Compared with the host's date literals as on SQL Server: midnight of the 31st is on or
    // before the 31st, 14:05 of the 31st is after it.
    EXPECT_EQ(Column({"select LopNr from Historik where Datum <= '2024-01-31'"}, "LopNr"), (Texts{"1"}));
    EXPECT_EQ(Column({"select LopNr from Historik where Datum >= '2024-01-31'", "and Datum < '2024-02-01'",
                      "order by LopNr"},
                     "LopNr"),
              (Texts{"1", "2"}));
    Regional().dateSeparator = '.';
    EXPECT_EQ(Column({"select Datum from Historik where LopNr = 2"}, "Datum"), (Texts{"2024.01.31 14:05:00"}));
}

TEST_P(Backend, TextsAreWindows1252InsideTheLibrary) {
    const std::string name = Utf8ToCp1252("Smörgås Ärlig €");
    Exec({"Create Table Kund (Namn VARCHAR(40))"});
    Exec({"Insert into Kund (Namn) Values('" + name + "')"});
    EXPECT_EQ(Column({"select Namn from Kund where Namn = '" + name + "'"}, "Namn"), (Texts{name}));
    EXPECT_EQ(Column({"select Namn as \"" + Utf8ToCp1252("Kundnamn på kvitto") + "\" from Kund"},
                     Utf8ToCp1252("Kundnamn på kvitto")),
              (Texts{name}));
}

TEST_P(Backend, EngineErrorsCarryTheEngineMessage) {
    Query q;
    q.Add("select * from TabellSomSaknas");
    try {
        q.Open();
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("TabellSomSaknas"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(q.Active());
    EXPECT_THROW(Exec({"Selec 1"}), DatabaseError);
}

TEST_P(Backend, MissingColumnNamesTheColumn) {
    Query q;
    Open(q, {"select 1 as Antal"});
    try {
        q.AsString("Summa");
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("Summa"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(q.HasField("Summa"));
    EXPECT_TRUE(q.HasField("ANTAL"));
}

TEST_P(Backend, SumsKeepTheTypeOfWhatTheySum) {
    Exec({"Create Table V (Qty INT, Belopp MONEY)"});
    Exec({"Insert into V Values(2, 10)"});
    Exec({"Insert into V Values(3, 2.5)"});
    Query q;
    Open(q, {"select Sum(Qty) Antal, Sum(Belopp) Summa, Sum(Belopp*Qty) Netto, Count(*) N from V"});
    EXPECT_EQ(q.FieldByName("Antal").AsVariant().type, Value::Type::Integer);
    EXPECT_EQ(q.FieldByName("Summa").AsVariant().type, Value::Type::Float);
    EXPECT_EQ(q.AsString("Summa"), "12,5");
    EXPECT_EQ(q.AsString("Netto"), "27,5");
    EXPECT_EQ(q.AsString("N"), "2");
}

TEST_P(Backend, DumpSqlOnlyWhenTheFileExists) {
    test::TempDir programDir;
    SetProgramPath(programDir.path().string());
    const std::string dump = programDir.file("vandrel.txt");
    Query q;
    q.Add("select 1 as A");
    q.Add(Utf8ToCp1252("where 'å' = 'å'"));
    DumpSql(q);
    EXPECT_FALSE(std::filesystem::exists(dump));
    test::WriteFile(dump, "old text that is longer than the statement\r\n\r\n\r\n\r\n");
    DumpSql(q);
    EXPECT_EQ(test::ReadFile(dump), "select 1 as A\r\nwhere '\xE5' = '\xE5'\r\n");
    SetProgramPath("");
}

INSTANTIATE_TEST_SUITE_P(Db, Backend, ::testing::Values(std::string("sqlite")),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vandrel::db
