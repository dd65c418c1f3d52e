// One suite, run against every backend: the embedded SQLite file and the ODBC path (unixODBC
// with the SQLite ODBC driver, a SQLite data source that is translated like the embedded one).
#include <gtest/gtest.h>

#include <filesystem>

#include "common/codec.h"
#include "common/errors.h"
#include "common/output_file.h"
#include "common/paths.h"
#include "common/regional.h"
#include "db/query.h"
#include "db/session.h"
#include "support/backends.h"
#include "support/test_support.h"

namespace vandrel::db {
namespace {

// Every test runs once per backend name. dir_ is a member, so each test gets a new empty database
// file and starts with no tables.
class Backend : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The skip comes before any session is opened, so a missing ODBC driver never leaves a
        // half-built fixture.
        if (GetParam() == "odbc" && !test::SqliteOdbcDriverInstalled())
            GTEST_SKIP() << "SQLite ODBC driver not installed";
        ResetRegionalSettings();
        session_ = Session::Open(test::BackendConnectionString(GetParam(), dir_.file("shop.db")));
        // Query objects in the tests name no session; they use the one set as current here.
        SetCurrentSession(session_);
    }
    void TearDown() override {
        // Dropping the process-wide reference lets session_ and the database file go away with the
        // fixture.
        SetCurrentSession(nullptr);
        ResetRegionalSettings();
    }

    // Runs a statement given as lines (the query protocol: close, clear, add, execute).
    void Exec(std::initializer_list<std::string> lines) {
        // Close and Clear come before the lines are added, following the query protocol even on a
        // new query.
        Query q;
        q.Close();
        q.Clear();
        for (const auto& l : lines) q.Add(l);
        q.ExecSQL();
    }
    // Opens a statement and returns the query positioned on its first row.
    void Open(Query& q, const std::vector<std::string>& lines) {
        q.Close();
        q.Clear();
        for (const auto& l : lines) q.Add(l);
        q.Open();
    }
    // All rows of one column as texts.
    std::vector<std::string> Column(const std::vector<std::string>& lines, const std::string& column) {
        Query q;
        Open(q, lines);
        std::vector<std::string> out;
        // Rows are read from the first one until Eof; a result with no rows gives an empty list.
        for (; !q.Eof(); q.Next()) out.push_back(q.AsString(column));
        return out;
    }

    // Members are destroyed in reverse order, so session_ is released before dir_ removes the
    // directory holding the database.
    test::TempDir dir_;
    std::shared_ptr<Session> session_;
};

using Texts = std::vector<std::string>;

// RecordCount is known right after Open, before any row is walked. Column names match whatever
// their case. A whole value in a decimal column is still Float, printed without decimals as "12",
// and 25.5 prints with the decimal comma.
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
    // After Close the query is inactive and its count is 0.
    q.Close();  // closing a closed query is harmless
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(q.RecordCount(), 0);
}

// Lines are joined with CR LF, so the "--" comment ends at its line break and the union after it
// still runs, giving two rows.
TEST_P(Backend, LinesAreJoinedByCrLf) {
    Query q;
    q.Add("select 1 as A");
    q.Add("-- a comment line ends at the line break");
    q.Add("union all select 2");
    EXPECT_EQ(q.Text(), "select 1 as A\r\n-- a comment line ends at the line break\r\nunion all select 2");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
}

// Names are suffixed in column order: B's LopNr becomes LopNr_1 and B's Pris becomes Pris_1. B's
// own pris_1 then clashes with Pris_1, whatever the case, and becomes pris_1_1. Lookups with other
// cases still find them.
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

// Float text is built at each AsString, so the separator in force at that moment is used; the
// scoped switch shows on the same row without reopening, and the comma returns when the block
// ends.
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

// A DATETIME at midnight prints as a date only and one with a time prints in full; milliseconds
// are kept in the value. A null date prints as empty text.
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
    // Printed dates follow the regional date separator too; the fixture's TearDown restores it.
    Regional().dateSeparator = '.';
    EXPECT_EQ(Column({"select Datum from Historik where LopNr = 2"}, "Datum"), (Texts{"2024.01.31 14:05:00"}));
}

// Texts go in and come back as the same Windows-1252 bytes, in a comparison and in a quoted column
// alias that then serves as the field name.
TEST_P(Backend, TextsAreWindows1252InsideTheLibrary) {
    const std::string name = Utf8ToCp1252("Smörgås Ärlig €");
    Exec({"Create Table Kund (Namn VARCHAR(40))"});
    Exec({"Insert into Kund (Namn) Values('" + name + "')"});
    EXPECT_EQ(Column({"select Namn from Kund where Namn = '" + name + "'"}, "Namn"), (Texts{name}));
    EXPECT_EQ(Column({"select Namn as \"" + Utf8ToCp1252("Kundnamn på kvitto") + "\" from Kund"},
                     Utf8ToCp1252("Kundnamn på kvitto")),
              (Texts{name}));
}

TEST_P(Backend, LongTextsAndNullsOfEveryType) {
    // Longer than one read of the ODBC driver, with multi-byte characters on the chunk edges.
    std::string note;
    // Every seventh piece is the five-byte group that holds an apostrophe, the rest are "ab",
    // until the note reaches 9000 bytes, so special bytes fall at many offsets.
    for (int i = 0; note.size() < 9000; ++i) note += i % 7 ? "ab" : "\xE5\xE4\xF6'\x80";
    std::string literal;
    // The apostrophes are doubled to make the SQL literal; the note itself keeps them single for
    // the comparison.
    for (char c : note) literal += c == '\'' ? std::string("''") : std::string(1, c);
    Exec({"Create Table Notering (LopNr INT, Text VARCHAR(8000), Belopp MONEY, Datum DATETIME, Antal INT)"});
    Exec({"Insert into Notering Values(1, '" + literal + "', 12.5, '2024-01-31', 3)"});
    Exec({"Insert into Notering (LopNr) Values(2)"});
    Query q;
    Open(q, {"select Text, Belopp, Datum, Antal, IsNull(Antal, 0) + 1 as Plus from Notering order by LopNr"});
    EXPECT_EQ(q.AsString("Text"), note);
    q.Next();
    // A null of any column type reads as empty text and as 0.
    for (const char* column : {"Text", "Belopp", "Datum", "Antal"}) {
        EXPECT_TRUE(q.FieldByName(column).IsNull()) << column;
        EXPECT_EQ(q.AsString(column), "") << column;
        EXPECT_EQ(q.AsFloat(column), 0) << column;
    }
    // IsNull replaces the null Antal with 0, so Plus is 1.
    EXPECT_EQ(q.AsString("Plus"), "1");
}

// Only the last statement's result is returned, even when an earlier update touches no rows.
TEST_P(Backend, SeveralStatementsInOneTextGiveTheLastResult) {
    Exec({"Create Table T (A INT)"});
    Query q;
    Open(q, {"Insert into T Values(1);", "Insert into T Values(2);", "select Count(*) N from T"});
    EXPECT_EQ(q.AsString("N"), "2");
    Open(q, {"Update T set A = 5 where A = 99;", "select Count(*) N from T"});  // an update without rows first
    EXPECT_EQ(q.AsString("N"), "2");
    // With two selects, the field names and the row count both come from the second.
    Open(q, {"select 1 as First;", "select A as Second from T order by A"});
    EXPECT_EQ(q.FieldNames(), (Texts{"Second"}));
    EXPECT_EQ(q.RecordCount(), 2);
}

// The engine's message, naming the missing table, is passed on in the DatabaseError. A failed Open
// leaves the query inactive, and ExecSQL throws the same type on a syntax error.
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

// Reading an unknown field throws and names it, while HasField only answers, whatever the case of
// the name.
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

// Sum keeps the type it sums: INT stays Integer and MONEY gives Float. Netto is 10*2 + 2.5*3 =
// 27.5.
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

// SetProgramPath sets where DumpSql looks for vandrel.txt.
TEST_P(Backend, DumpSqlOnlyWhenTheFileExists) {
    test::TempDir programDir;
    SetProgramPath(programDir.path().string());
    const std::string dump = programDir.file("vandrel.txt");
    Query q;
    q.Add("select 1 as A");
    q.Add(Utf8ToCp1252("where 'å' = 'å'"));
    // With no vandrel.txt present nothing is written.
    DumpSql(q);
    EXPECT_FALSE(std::filesystem::exists(dump));
    test::WriteFile(dump, "old text that is longer than the statement\r\n\r\n\r\n\r\n");
    // Once the file exists it is replaced as a whole: the longer old text is gone, and the
    // statement's lines are written with CR LF after each, bytes unchanged.
    DumpSql(q);
    EXPECT_EQ(test::ReadFile(dump), "select 1 as A\r\nwhere '\xE5' = '\xE5'\r\n");

    // A program directory with a non-ASCII name: the library's path text is Windows-1252.
    const std::filesystem::path nordic = programDir.path() / "Kass\u00f6r";
    std::filesystem::create_directory(nordic);
    // The program path is passed as Windows-1252 text, yet the dump still lands in the directory
    // whose name is stored in UTF-8.
    SetProgramPath(Utf8ToCp1252(nordic.string()));
    test::WriteFile((nordic / "vandrel.txt").string(), "old");
    DumpSql(q);
    EXPECT_EQ(test::ReadFile((nordic / "vandrel.txt").string()), "select 1 as A\r\nwhere '\xE5' = '\xE5'\r\n");
    // Resetting the program path keeps later tests from writing dumps.
    SetProgramPath("");
}

// ---- The library's own statements -----------------------------------------------------------

using Lines = std::vector<std::string>;

// Runs lines through the query protocol; false when the engine refuses them.
bool TryExec(const Lines& lines) {
    // Any DatabaseError becomes false, so a caller can chain statements and stop at the first one
    // refused.
    Query q;
    q.Close();
    q.Clear();
    for (const auto& l : lines) q.Add(l);
    try {
        q.ExecSQL();
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

// Used as a probe: a select that fails shows that a table or column is missing.
bool TryOpenAndClose(const Lines& lines) {
    Query q;
    for (const auto& l : lines) q.Add(l);
    try {
        q.Open();
        q.Close();
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

// The service book's tables, as the service book creates and extends them.
bool EnsureServiceTables() {
    // Every column line is indented by eleven blanks, and the identity key line is shared by the
    // tables that have one.
    const std::string in(11, ' ');
    const std::string key = in + "[LopNr] [int] IDENTITY(1,1) NOT NULL,";
    // Both probes run before any change. A failing count means there are no tables yet, so all are
    // created; a failing description means an older Blankett, which only gets the column.
    const bool countWorks = TryOpenAndClose({"Select Count(*) from Blankett"});
    const bool descriptionWorks = TryOpenAndClose({"Select Beskrivning from Blankett where 1 = 0"});
    bool ok = true;
    // The && chain stops at the first refused statement and leaves ok false.
    if (!countWorks) {
        ok = TryExec({"CREATE TABLE [dbo].[Blankett](", key, in + "[Namn] [VARCHAR](50),", in + "[Beskrivning] [VARCHAR](50)",
                      ") ON [PRIMARY]"}) &&
             TryExec({"CREATE INDEX [Blankett_1] ON [dbo].[Blankett] ([LopNr]) "}) &&
             TryExec({"CREATE TABLE [dbo].[BlankettIntervall](", key, in + "[LopNr_Blankett] [int] NOT NULL,",
                      in + "[Namn] [VARCHAR](20),", in + "[Extra1] [VARCHAR](20),", in + "[Extra2] [VARCHAR](20)",
                      ") ON [PRIMARY]"}) &&
             TryExec({"CREATE INDEX [BlankettIntervall_1] ON [dbo].[BlankettIntervall] ([LopNr]) "}) &&
             TryExec({"CREATE TABLE [dbo].[BlankettFalt](", key, in + "[Beskrivning] [VARCHAR](100),",
                      in + "[Sortering] [INT]", ") ON [PRIMARY]"}) &&
             TryExec({"CREATE INDEX [BlankettFalt_1] ON [dbo].[BlankettFalt] ([LopNr]) "}) &&
             TryExec({"CREATE TABLE [dbo].[BlankettIntFalt](", in + "[LopNr_BlankettIntervall] [int] NOT NULL,",
                      in + "[LopNr_BlankettFalt] [int] NOT NULL", ") ON [PRIMARY]"}) &&
             TryExec({"CREATE INDEX [BlankettIntFalt_1] ON [dbo].[BlankettIntFalt] ([LopNr_BlankettIntervall]) "}) &&
             TryExec({"CREATE TABLE [dbo].[BlankettVarde](", key, in + "[LopNr_BlankettIntervall] [int] NOT NULL,",
                      in + "[LopNr_BlankettFalt] [int] NOT NULL,", in + "[LopNr_KonfektyrUnik] [int] NOT NULL,",
                      in + "[Varde1] [VARCHAR](50),", in + "[Varde2] [VARCHAR](50),", in + "[Sign] [VARCHAR](6),",
                      in + "[Datum] [VARCHAR](10)", ") ON [PRIMARY]"}) &&
             TryExec({"CREATE INDEX [BlankettVarde_1] ON [dbo].[BlankettVarde] ([LopNr]) "});
    } else if (!descriptionWorks) {
        ok = TryExec({"Alter table Blankett Add Beskrivning VARCHAR(50)"});
    }
    // The Central check runs in every case; the created BlankettVarde has no Central, so it is
    // added right after creation too.
    if (!TryOpenAndClose({"Select Central from BlankettVarde where 1 = 0"}))
        ok = TryExec({"Alter table BlankettVarde Add Central INT"}) && TryExec({"Update BlankettVarde Set Central = 0"}) && ok;
    return ok;
}

// On an empty database the first call creates every table.
TEST_P(Backend, ServiceTablesAreCreatedAndExtended) {
    ASSERT_TRUE(EnsureServiceTables());
    Exec({"Insert into Blankett (Namn) Values('SERVICESCHEMA 1.0')"});
    Exec({"Insert into BlankettIntervall (LopNr_Blankett, Namn) Values(1,'" + Utf8ToCp1252("Månad 1-3") + "')"});
    Exec({"Insert into BlankettVarde (LopNr_BlankettIntervall, LopNr_BlankettFalt, LopNr_KonfektyrUnik)", "Values(1,1,77)"});
    Exec({"Insert into BlankettVarde (LopNr_BlankettIntervall, LopNr_BlankettFalt, LopNr_KonfektyrUnik)", "Values(1,2,77)"});
    EXPECT_EQ(Column({"Select LopNr from Blankett where Namn = 'SERVICESCHEMA 1.0'"}, "LopNr"), (Texts{"1"}));
    EXPECT_EQ(Column({"Select Namn from BlankettIntervall where LopNr_Blankett = 1"}, "Namn"),
              (Texts{Utf8ToCp1252("Månad 1-3")}));
    EXPECT_EQ(Column({"Select LopNr, Central from BlankettVarde order by LopNr"}, "LopNr"), (Texts{"1", "2"}));
    EXPECT_EQ(Column({"Select Count(Distinct LopNr_KonfektyrUnik) Antal from BlankettVarde where Central = 0"}, "Antal"),
              (Texts{"0"}));  // the column was added to no rows; new rows leave it empty
    // On the second call every probe succeeds and nothing is changed, so the row count stays 2.
    ASSERT_TRUE(EnsureServiceTables());  // everything present: nothing changes
    EXPECT_EQ(Column({"Select Count(*) Antal from BlankettVarde"}, "Antal"), (Texts{"2"}));
}

// An older schema: Blankett without Beskrivning and BlankettVarde without Central but with one
// row. The update proves Beskrivning was added, and the existing row gets Central 0.
TEST_P(Backend, AnOlderServiceScheduleTableGetsItsDescription) {
    Exec({"CREATE TABLE [dbo].[Blankett](", "[LopNr] [int] IDENTITY(1,1) NOT NULL,", "[Namn] [VARCHAR](50)", ") ON [PRIMARY]"});
    Exec({"CREATE TABLE [dbo].[BlankettVarde](", "[LopNr] [int] IDENTITY(1,1) NOT NULL,", "[Varde1] [VARCHAR](50)",
          ") ON [PRIMARY]"});
    Exec({"Insert into BlankettVarde (Varde1) Values('J')"});
    ASSERT_TRUE(EnsureServiceTables());
    Exec({"Update Blankett set Beskrivning = 'Cykel'"});
    EXPECT_EQ(Column({"Select Central from BlankettVarde"}, "Central"), (Texts{"0"}));
}

// The people counter's statements for one day (D) or a range (F, T), with and without "Per enhet".
Lines HourlyQuery(const std::string& dayCondition, bool perUnit) {
    // Grouping(Hour) is 1 only on the rollup total, which comes out as Hour -1. With perUnit the
    // select also returns UnitID.
    const std::string select = "select Case when (Grouping(Hour) = 1) then -1 else ISNull(Hour, 0) end as Hour, "
                               "Sum(Value) as Total" + std::string(perUnit ? ", UnitID " : " ");
    // The real select runs only when the IF EXISTS probe finds rows; otherwise one row with Hour
    // -2 comes back. The day condition ends inside an open literal, and these lines close it with
    // the apostrophe.
    return {"IF EXISTS (" + select,
            "from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where " + dayCondition +
                (perUnit ? "') group by UnitID, Hour) " : "') group by Hour with rollup) "),
            "\t" + select,
            "from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where " + dayCondition + "' ) ",
            perUnit ? "group by UnitID, Hour order by UnitID, Hour" : "group by Hour with rollup order by Hour",
            "else",
            "select -2 as Hour"};
}

// The total over the matching days, one row per unit when perUnit is set.
Lines TotalQuery(const std::string& dayCondition, bool perUnit) {
    if (perUnit)
        return {"Select Sum(Value) Total, UnitID from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where " +
                    dayCondition + "')  ",
                "Group by UnitID"};
    return {"Select Sum(Value) Total from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where " + dayCondition +
            "')  "};
}

TEST_P(Backend, PeopleCounterQueries) {
    Exec({"Create Table PC_Date (LopNr INT IDENTITY(1,1) NOT NULL, Datum DATETIME)"});
    Exec({"Create Table PC_Values (LopNr INT IDENTITY(1,1) NOT NULL, PCD_LopNr INT, UnitID INT, Hour INT, Value INT)"});
    Exec({"Insert into PC_Date (Datum) Values('2024-01-30')"});
    Exec({"Insert into PC_Date (Datum) Values('2024-01-31')"});
    // Each row holds PCD_LopNr, UnitID, Hour and Value.
    for (const char* v : {"1, 1, 9, 4", "1, 1, 10, 6", "2, 1, 9, 5", "2, 1, 10, 7", "2, 2, 10, 1", "2, 2, 11, 3"})
        Exec({std::string("Insert into PC_Values (PCD_LopNr, UnitID, Hour, Value) Values(") + v + ")"});
    // Both conditions leave their last date literal open; the query builders supply the closing
    // apostrophe.
    const std::string day = "Datum = '2024-01-31";
    const std::string range = "Datum >= '2024-01-30' and Datum <= '2024-01-31";
    auto rows = [&](const Lines& lines, bool perUnit) {
        Query q;
        q.Close();
        q.Clear();
        for (const auto& l : lines) q.Add(l);
        q.Open();
        Texts out;
        for (; !q.Eof(); q.Next())
            if (q.AsString("Hour") == "-2")  // "no statistics": the only column there is
                out.push_back("-2");
            else
                out.push_back(q.AsString("Hour") + "=" + q.AsString("Total") + (perUnit ? "@" + q.AsString("UnitID") : ""));
        return out;
    };
    // For the 31st, hour 9 has 5, hour 10 has 7 + 1 = 8 and hour 11 has 3, for a total of 16 on
    // the rollup row, which sorts first as -1.
    EXPECT_EQ(rows(HourlyQuery(day, false), false), (Texts{"-1=16", "9=5", "10=8", "11=3"}));
    EXPECT_EQ(rows(HourlyQuery(day, true), true), (Texts{"9=5@1", "10=7@1", "10=1@2", "11=3@2"}));
    // The range adds the 30th's 4 and 6, so hour 9 is 9, hour 10 is 14 and the total is 26.
    EXPECT_EQ(rows(HourlyQuery(range, false), false), (Texts{"-1=26", "9=9", "10=14", "11=3"}));
    EXPECT_EQ(rows(HourlyQuery("Datum = '2024-02-01", false), false), (Texts{"-2"}));
    EXPECT_EQ(rows(HourlyQuery("Datum = '2024-02-01", true), true), (Texts{"-2"}));

    EXPECT_EQ(Column(TotalQuery(day, false), "Total"), (Texts{"16"}));
    EXPECT_EQ(Column(TotalQuery(range, false), "Total"), (Texts{"26"}));
    // Sum over no rows is null, which reads as empty text.
    EXPECT_EQ(Column(TotalQuery("Datum = '2024-02-01", false), "Total"), (Texts{""}));
    Query q;
    Open(q, TotalQuery(range, true));
    Texts perUnit;
    for (; !q.Eof(); q.Next()) perUnit.push_back(q.AsString("UnitID") + ":" + q.AsString("Total"));
    // Unit 1 has 4 + 6 + 5 + 7 = 22 and unit 2 has 1 + 3 = 4.
    EXPECT_EQ(perUnit, (Texts{"1:22", "2:4"}));
    EXPECT_EQ(Column({"select Count(Distinct UnitId ) Antal from PC_Values"}, "Antal"), (Texts{"2"}));
}

// The shop's file is never an output, whichever way the session reached it.
TEST_P(Backend, TheOpenDatabaseIsNoOutputFile) {
    // The file's bytes are read before and after, to show the refused output left the database
    // untouched.
    const std::string before = test::ReadFile(dir_.file("shop.db"));
    try {
        AtomicOutputFile file(dir_.file("shop.db"));
        FAIL() << "the database was taken for an output file";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("it is the open database"), std::string::npos) << e.what();
    }
    EXPECT_EQ(test::ReadFile(dir_.file("shop.db")), before);
}

// Only rows 1 and 2 match status 50, terminal 1 and the event Programversion (row 3 is terminal 2,
// row 4 is another event), so the latest is row 2.
TEST_P(Backend, JournalLookups) {
    Exec({"Create Table Historik (LopNr INT IDENTITY(1,1) NOT NULL, Datum DATETIME, Klockslag CHAR(5), Status INT, "
          "TerminalID INT, LopNrData INT, Amount MONEY, Amount2 MONEY)"});
    Exec({"Create Table HistorikData (LopNr INT IDENTITY(1,1) NOT NULL, Handelse VARCHAR(50))"});
    Exec({"Insert into HistorikData (Handelse) Values('Programversion')"});
    Exec({"Insert into HistorikData (Handelse) Values('Annat')"});
    for (const char* v : {"'2024-01-02', 50, 1, 1, 4.5", "'2024-01-03', 50, 1, 1, 4.75", "'2024-01-04', 50, 2, 1, 9",
                          "'2024-01-05', 50, 1, 2, 7"})
        Exec({std::string("Insert into Historik (Datum, Status, TerminalID, LopNrData, Amount) Values(") + v + ")"});
    // LatestHistoryValue
    auto latest = [&](const std::string& column, const std::string& status, const std::string& terminal,
                      const std::string& event) {
        return Column({"Select top 1 " + column + " from Historik H, HistorikData HD", "Where HD.Lopnr = H.LopNrData",
                       "And H.Status = " + status, "And H.TerminalID = " + terminal,
                       "And HD.Handelse = '" + event + "'", "order by H.LopNr Desc"},
                      column);
    };
    EXPECT_EQ(latest("Amount", "50", "1", "Programversion"), (Texts{"4,75"}));
    EXPECT_EQ(latest("Datum", "50", "1", "Programversion"), (Texts{"2024-01-03"}));
    // No matching row gives an empty list.
    EXPECT_EQ(latest("Amount", "50", "3", "Programversion"), (Texts{}));

    // ControlUnitSerial
    Exec({"Create Table ForsControl (LopNr INT IDENTITY(1,1) NOT NULL, TerminalID INT, ForsNr INT, Kopia CHAR(1))"});
    Exec({"Create Table ForsControlFU (LopNr INT IDENTITY(1,1) NOT NULL, LopNr_FC INT, LopNr_FU INT)"});
    Exec({"Create Table FiscalUnit (LopNr INT IDENTITY(1,1) NOT NULL, SN VARCHAR(30))"});
    Exec({"Create Table Varuforsalj (LopNr INT IDENTITY(1,1) NOT NULL, ForsNr INT, Datum DATETIME)"});
    Exec({"Insert into FiscalUnit (SN) Values('CU-OLD')"});
    Exec({"Insert into FiscalUnit (SN) Values('CU-NEW')"});
    for (const char* v : {"1, 100, 'N'", "1, 101, 'N'", "2, 102, 'N'"})
        Exec({std::string("Insert into ForsControl (TerminalID, ForsNr, Kopia) Values(") + v + ")"});
    Exec({"Insert into ForsControlFU (LopNr_FC, LopNr_FU) Values(1, 1)"});
    Exec({"Insert into ForsControlFU (LopNr_FC, LopNr_FU) Values(2, 2)"});
    Exec({"Insert into Varuforsalj (ForsNr, Datum) Values(100, '2024-01-30')"});
    Exec({"Insert into Varuforsalj (ForsNr, Datum) Values(101, '2024-01-31 18:00:00')"});
    Exec({"Insert into Varuforsalj (ForsNr, Datum) Values(102, '2024-01-31')"});
    // The newest control row for the terminal whose sale number has a sale in the range. The left
    // joins keep a control row that has no fiscal unit, with SN and LopNr_1 empty, which gives
    // "/". The LopNr of ForsControlFU comes out as LopNr_1.
    auto serial = [&](const std::string& terminal, const std::string& start, const std::string& end) {
        Query q;
        Open(q, {"select Top 1 F.*, FCU.*, FU.SN From ForsControl F",
                 "Left outer join ForsControlFU FCU on (FCU.LopNr_FC = F.LopNr)",
                 "Left outer join FiscalUnit FU on (FU.LopNr = FCU.LopNr_FU)",
                 "Where TerminalID = " + terminal + " and ForsNr in (Select Forsnr from Varuforsalj where Datum >= '" +
                     start + "'" + " and Datum <= " + "'" + end + "'" + ")",
                 "Order by F.LopNr desc"});
        EXPECT_EQ(q.FieldNames(), (Texts{"LopNr", "TerminalID", "ForsNr", "Kopia", "LopNr_1", "LopNr_FC", "LopNr_FU", "SN"}));
        return q.Eof() ? std::string("(none)") : q.AsString("SN") + "/" + q.AsString("LopNr_1");
    };
    EXPECT_EQ(serial("1", "2024-01-01", "2024-01-31"), "CU-OLD/1");  // 18:00 on the 31st is after '2024-01-31'
    EXPECT_EQ(serial("1", "2024-01-01", "2024-02-01"), "CU-NEW/2");
    EXPECT_EQ(serial("2", "2024-01-31", "2024-01-31"), "/");         // no fiscal unit linked
    EXPECT_EQ(serial("3", "2024-01-01", "2024-12-31"), "(none)");
}

// The name generator uses the parameter, so the runs are named after their backend, such as sqlite
// and odbc.
INSTANTIATE_TEST_SUITE_P(Db, Backend, ::testing::Values(std::string("sqlite"), std::string("odbc")),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vandrel::db
