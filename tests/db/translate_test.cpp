// The SQL Server → SQLite translation, judged by what the translated statements return on a
// real SQLite file: a table of statements and the rows SQL Server gives for them.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "common/errors.h"
#include "db/backends/sqlite3/translate.h"
#include "db/query.h"
#include "db/session.h"
#include "support/sql_samples.h"
#include "support/test_support.h"

namespace vandrel::db {
namespace {

// Every test gets a fresh SQLite file in its own temporary directory, made the current session and
// filled through the same translation under test: Konfektyr with three articles (the third has a
// null Namn), Historik with two amounts, and PC_Values with four readings over two units and hours
// 9 to 11.
class Translation : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = Session::Open("sqlite:" + dir_.file("t.db"));
        // Query objects reach their database through the current session, so this must happen
        // before the first Exec; TearDown clears it again so that no later test reaches this file.
        SetCurrentSession(session_);
        // The CREATE TABLE and INSERT texts use the source dialect, with brackets, IDENTITY, money
        // and ON [PRIMARY], so the fixture only builds when those parts translate; LopNr comes out
        // as 1, 2, 3 in insertion order, and the cases below depend on that.
        for (const char* s : {
                 "CREATE TABLE [dbo].[Konfektyr]([LopNr] [int] IDENTITY(1,1) NOT NULL, [Varukod] [VARCHAR](20), "
                 "[Namn] [VARCHAR](30) NULL, [Pris] [money], [Datum] [datetime]) ON [PRIMARY]",
                 "Insert into Konfektyr (Varukod, Namn, Pris, Datum) Values('12', 'Banan', 12.5, '2024-01-31')",
                 "Insert into Konfektyr (Varukod, Namn, Pris, Datum) Values('7', 'Apelsin', 20, '2024-01-31 14:05:00')",
                 "Insert into Konfektyr (Varukod, Namn, Pris, Datum) Values('30', null, 3, '2024-02-01 00:00:00')",
                 "Create Table Historik (LopNr INT IDENTITY(1,1) NOT NULL, Amount Decimal(18,2), Amount3 FLOAT, "
                 "Status INT)",
                 "Insert into Historik (Amount, Amount3, Status) Values(12.0, 1, 16)",
                 "Insert into Historik (Amount, Amount3, Status) Values(7.9, 2, 16)",
                 "Create Table PC_Values (PCD_LopNr INT, UnitID INT, Hour INT, Value INT)",
                 "Insert into PC_Values Values(1, 1, 9, 5)",
                 "Insert into PC_Values Values(1, 1, 10, 7)",
                 "Insert into PC_Values Values(1, 2, 10, 1)",
                 "Insert into PC_Values Values(2, 2, 11, 100)",
             })
            Exec(s);
    }
    void TearDown() override { SetCurrentSession(nullptr); }

    // Runs a statement that returns no rows; a failure surfaces as the exception the Query raises,
    // which is what the EXPECT_THROW checks below catch.
    void Exec(const std::string& sql) {
        Query q;
        q.Add(sql);
        q.ExecSQL();
    }

    // The rows of a statement, each as its column texts joined by "|".
    std::vector<std::string> RowsOf(const std::string& sql) {
        Query q;
        q.Add(sql);
        q.Open();
        std::vector<std::string> rows;
        // Columns are read by name in FieldNames order, and a null reads as empty text, so a row
        // of Banan and null gives "Banan|".
        for (; !q.Eof(); q.Next()) {
            std::string row;
            for (std::size_t i = 0; i < q.FieldNames().size(); ++i)
                row += (i ? "|" : "") + q.AsString(q.FieldNames()[i]);
            rows.push_back(row);
        }
        return rows;
    }

    // Declared before session_, so it is destroyed after it and the session is released before its
    // directory is removed.
    test::TempDir dir_;
    std::shared_ptr<Session> session_;
};

using Rows = std::vector<std::string>;

// One case of the table below: a statement and the rows it must give in RowsOf form; an empty Rows
// means the statement must return no row at all.
struct Case {
    const char* sql;
    Rows rows;
};

TEST_F(Translation, StatementsGiveSqlServerResults) {
    // Top 1 with Desc picks LopNr 3, whose null Namn reads as "". In the second union case TOP 2
    // binds to its own select and takes Varukod 12 and 7, while the ORDER BY sorts the whole union
    // as text, so "7" comes after "30". Len ignores trailing spaces, so Len('ab  ') is 2;
    // CharIndex counts from 1, giving 2 for 'an' in Banan and 4 when the search starts at position
    // 3.
    const Case cases[] = {
        // Top n, also in sub-selects and with parentheses
        {"Select top 1 Namn from Konfektyr order by LopNr Desc", {""}},
        {"select Top 2 Namn from Konfektyr\r\norder by LopNr", {"Banan", "Apelsin"}},
        {"select Namn from Konfektyr where LopNr in (select top (1) LopNr from Konfektyr order by Pris desc)",
         {"Apelsin"}},
        {"select distinct top 1 Status from Historik", {"16"}},
        {"select top 1 Varukod V from Konfektyr union all select Varukod from Konfektyr where LopNr = 3 order by V",
         {"12", "30"}},
        {"select Varukod V from Konfektyr where LopNr = 3\r\nunion\r\nselect top 2 Varukod from Konfektyr order by V",
         {"12", "30", "7"}},
        // IsNull, SubString, Len, Left, Right, CharIndex
        {"select IsNull(Namn, '-') N, ISNull( Namn ,'x') M from Konfektyr order by LopNr",
         {"Banan|Banan", "Apelsin|Apelsin", "-|x"}},
        {"select SubString(Namn,1,3) S from Konfektyr where LopNr = 2", {"Ape"}},
        {"select Len('ab  ') L, Len(Namn) M from Konfektyr where LopNr = 1", {"2|5"}},
        {"select Left(Namn, 2) L, Right(Namn, 3) R, Right(Namn, 0) Z, CharIndex('an', Namn) C, "
         "CharIndex('an', Namn, 3) D from Konfektyr where LopNr = 1",
         {"Ba|nan||2|4"}},
        // CAST and CONVERT
        {"select CAST(Amount as INT) I, CAST(Cast(Amount as INT) as CHAR) C, CAST(Amount3 as VARCHAR(1)) V "
         "from Historik order by LopNr",
         {"12|12|1", "7|7|2"}},
        {"select K.Namn from Historik H Left outer join Konfektyr K on (K.Varukod = CAST(Cast(H.Amount as INT) as "
         "CHAR)) order by H.LopNr",
         {"Banan", "Apelsin"}},
        {"select Convert(varchar(10), Datum, 120) D, Convert(varchar(19), Datum, 120) T, Convert(int, '42') I, "
         "Convert(varchar(8), Datum, 112) Y from Konfektyr where LopNr = 2",
         {"2024-01-31|2024-01-31 14:05:00|42|20240131"}},
        // Texts joined with +
        {"select 'Nr ' + Varukod + ':' + Namn T from Konfektyr where LopNr = 1", {"Nr 12:Banan"}},
        {"select Pris + 1 P from Konfektyr where LopNr = 1", {"13,5"}},
        // Dates: storage convention, comparisons with the host's literals, date functions
        {"select LopNr from Konfektyr where Datum <= '2024-01-31'", {"1"}},
        {"select LopNr from Konfektyr where Datum = '2024-02-01 00:00:00'", {"3"}},
        {"select Datum from Konfektyr where Datum > '2024-01-31' order by LopNr", {"2024-01-31 14:05:00", "2024-02-01"}},
        {"select Year(Datum) Y, Month(Datum) M, Day(Datum) D, DatePart(hh, Datum) H, DatePart(weekday, Datum) W "
         "from Konfektyr where LopNr = 2",
         {"2024|1|31|14|3"}},
        {"select DateAdd(day, 1, Datum) A, DateAdd(month, 1, '2024-01-15') B, DateDiff(day, '2024-01-30', Datum) C, "
         "DateDiff(month, '2023-12-31', Datum) D from Konfektyr where LopNr = 2",
         {"2024-02-01 14:05:00|2024-02-15|1|1"}},
        // Literals, names and comments are left alone
        {"select 'Top 1 IsNull(a,b) [x] ''q''' as [Top 1], \"IsNull\" from (select 1 as [IsNull]) -- Top 5\r\n",
         {"Top 1 IsNull(a,b) [x] 'q'|1"}},
        {"/* select top 3 */ select Count(*) Antal from [dbo].[Konfektyr] where Namn Like('%an%')", {"1"}},
        // Text comparisons ignore case, as with SQL Server's usual collation
        {"select LopNr from Konfektyr where Namn = 'BANAN'", {"1"}},
        // GROUP BY … WITH ROLLUP and Grouping()
        {"select Case when (Grouping(Hour) = 1) then -1 else ISNull(Hour, 0) end as Hour, Sum(Value) as Total "
         "from PC_Values where PCD_LopNr in (Select 1) group by Hour with rollup order by Hour",
         {"-1|13", "9|5", "10|8"}},
        {"select UnitID, Hour, Sum(Value) Total, Grouping(UnitID) GU, Grouping(Hour) GH from PC_Values "
         "group by UnitID, Hour with rollup order by GU, UnitID, GH, Hour",
         {"1|9|5|0|0", "1|10|7|0|0", "1||12|0|1", "2|10|1|0|0", "2|11|100|0|0", "2||101|0|1", "||113|1|1"}},
        {"select P.Hour, Sum(P.Value) T from PC_Values P where P.PCD_LopNr = 9 group by P.Hour with rollup", {}},
        {"select Hour, Count(*) N from PC_Values group by Hour with rollup having Count(*) > 1 order by N", {"10|2", "|4"}},
        // IF EXISTS … ELSE …
        {"IF EXISTS (select Hour from PC_Values where Hour = 9)\r\n\tselect 'ja' as Svar\r\nelse\r\nselect 'nej' as "
         "Svar",
         {"ja"}},
        {"IF EXISTS (select Hour from PC_Values where Hour = 8) select Case when 1 = 1 then 'a' else 'b' end as Svar "
         "else select -2 as Hour",
         {"-2"}},
        {"if not exists (select * from sysobjects where name = 'KONFEKTYR' and xtype = 'U') select 1 as X else select 2 as "
         "X",
         {"2"}},
        {"IF OBJECT_ID(N'[dbo].[Saknas]') IS NULL select 'saknas' as X", {"saknas"}},
        {"IF EXISTS (select * from INFORMATION_SCHEMA.COLUMNS where TABLE_NAME = 'Historik' and COLUMN_NAME = "
         "'amount3') select 'finns' as X",
         {"finns"}},
        {"IF EXISTS (select * from sys.objects where name = 'Ingen') select 'finns' as X", {}},
    };
    // CAST to INT truncates, so 7.9 becomes 7 and still joins to Varukod '7'. Pris + 1 shows as
    // 13,5 because a float is written with the regional decimal comma. A date stored at midnight
    // reads back without its time, so '2024-02-01 00:00:00' matches LopNr 3 and shows as
    // "2024-02-01", and only LopNr 1 is <= '2024-01-31' because LopNr 2 carries a clock time.
    // DatePart(weekday) of Wednesday 2024-01-31 is 3, counting Monday as 1; DateDiff counts
    // boundaries crossed, so 2023-12-31 to 2024-01-31 is one month.
    for (const Case& c : cases) {
        // The statement text labels each failure, and EXPECT_EQ rather than ASSERT lets the
        // remaining cases run after one fails.
        SCOPED_TRACE(c.sql);
        // For PCD_LopNr 1, hours 9 and 10 sum to 5 and 8, and the rollup row, marked by
        // Grouping(Hour) = 1 and shown as -1, sums to 13. Grouped by UnitID and Hour, the unit
        // totals are 12 and 101 and the grand total is 113. A rollup over an empty filter gives no
        // row rather than a lone total, and HAVING Count(*) > 1 keeps hour 10 and the total of 4.
        // In the IF cases, object names match regardless of case ('KONFEKTYR', 'amount3'), and a
        // false IF with no ELSE yields no rows.
        EXPECT_EQ(RowsOf(c.sql), c.rows);
    }
}

TEST_F(Translation, GetDateGivesTheLocalTimeInStorageForm) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r gives the local calendar date, which GetDate converted with style 120 and cut to
    // ten characters must equal.
    localtime_r(&now, &local);
    char today[16];
    std::strftime(today, sizeof today, "%Y-%m-%d", &local);
    EXPECT_EQ(RowsOf("select Convert(varchar(10), GetDate(), 120) D"), (Rows{today}));
    Exec("Update Konfektyr set Datum = GetDate() where LopNr = 1");
    // A stored GetDate value has to compare against a plain date literal; LopNr 1 now lies at or
    // after the start of today.
    EXPECT_EQ(RowsOf("select Count(*) N from Konfektyr where Datum >= '" + std::string(today) + "'"), (Rows{"1"}));
}

TEST_F(Translation, SchemaStatements) {
    // A unique index over several lines with ASC/DESC and SQL Server's options.
    Exec("CREATE UNIQUE NONCLUSTERED INDEX [XKKonfektyr] ON [dbo].[Konfektyr]\r\n(\r\n[Varukod] ASC,\r\nNamn DESC\r\n)"
         " WITH (PAD_INDEX = OFF, IGNORE_DUP_KEY = OFF) ON [PRIMARY]");
    // The new row differs from ('12', 'Banan') only in case, so the throw shows that the index
    // columns compare without regard to case.
    EXPECT_THROW(Exec("Insert into Konfektyr (Varukod, Namn) Values('12', 'banan')"), DatabaseError);
    // Columns added later, several at once.
    Exec("Alter table Konfektyr Add Notering VARCHAR(50), Rabatt Decimal(18,2)");
    Exec("Update Konfektyr set Rabatt = 2, Notering = 'x' where LopNr = 1");
    // Rabatt / 4 gives 0,5 and not 0: the decimal column divides as a fraction, and the result is
    // written with the regional comma.
    EXPECT_EQ(RowsOf("select Notering, Rabatt, Rabatt / 4 Del from Konfektyr where LopNr = 1"), (Rows{"x|2|0,5"}));
    // An IDENTITY column with a primary key constraint on it, and one on other columns.
    Exec("CREATE TABLE [dbo].[Rader](\r\n           [LopNr] [int] IDENTITY(1,1) NOT NULL,\r\n           [Kod] "
         "[char](4) NOT NULL,\r\n CONSTRAINT [PK_Rader] PRIMARY KEY CLUSTERED ([LopNr] ASC) WITH (PAD_INDEX = OFF) ON "
         "[PRIMARY]\r\n) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]");
    Exec("CREATE TABLE Par (LopNr INT IDENTITY(1,1), A INT, B INT, Skapad DATETIME DEFAULT GetDate(), PRIMARY KEY (A, B))");
    Exec("Insert into Rader (Kod) Values('a')");
    Exec("Insert into Rader (Kod) Values('b')");
    Exec("Insert into Par (A, B) Values(1, 1)");
    Exec("Insert into Par (A, B) Values(1, 2)");
    // (1, 2) repeats the composite key on A and B. The IDENTITY column LopNr is no part of that
    // key, so this duplicate is refused, while the two earlier rows got LopNr 1 and 2.
    EXPECT_THROW(Exec("Insert into Par (A, B) Values(1, 2)"), DatabaseError);
    EXPECT_EQ(RowsOf("select LopNr, Kod from Rader order by LopNr"), (Rows{"1|a", "2|b"}));
    EXPECT_EQ(RowsOf("select LopNr, B from Par order by LopNr"), (Rows{"1|1", "2|2"}));
    // Script statements without meaning on SQLite.
    Exec("SET NOCOUNT ON");
    Exec("SET IDENTITY_INSERT [dbo].[Rader] ON");
    Exec("TRUNCATE TABLE [dbo].[Rader]");
    EXPECT_EQ(RowsOf("select Count(*) N from Rader"), (Rows{"0"}));
    EXPECT_EQ(RowsOf("select Count(*) N from Par where Skapad is not null"), (Rows{"2"}));
}

TEST(TranslateText, ProbesAndBranches) {
    // A whole IF EXISTS becomes one statement: probe wraps the condition as SELECT 1 WHERE EXISTS,
    // and sql and otherwise hold the two branches.
    const auto s = TranslateToSqlite("IF EXISTS (select 1) select 2 as A else select 3 as B");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].probe, "SELECT 1 WHERE EXISTS (select 1)");
    EXPECT_EQ(s[0].sql, "select 2 as A");
    EXPECT_EQ(s[0].otherwise, "select 3 as B");
    // A semicolon separates statements, one entry each; a trailing semicolon adds none, and TOP n
    // becomes LIMIT n at the end.
    EXPECT_EQ(TranslateToSqlite("select top 5 a from t; select top 1 b from u order by b").size(), 2u);
    EXPECT_EQ(TranslateToSqlite("select top 5 a from t;")[0].sql, "select a from t LIMIT 5");
    // An IF with no branch statement after its condition is refused.
    EXPECT_THROW(TranslateToSqlite("IF EXISTS (select 1)"), DatabaseError);
}

// Delimiters doubled inside literals and names survive the round trip, also at the end of an
// unterminated literal; a midnight date-time literal loses its time.
TEST(TranslateText, LiteralsAndNamesKeepTheirDelimiters) {
    EXPECT_EQ(TranslateToSqlite("select 'a''b', [x]]y], \"q\"\"r\", '2024-01-31 00:00:00.000', 'open''")[0].sql,
              "select 'a''b', \"x]y\", \"q\"\"r\", '2024-01-31', 'open'''");
}

// A WITH ROLLUP is rewritten wherever it stands: in a later statement of the text, in the
// condition and the branch of an IF, whatever the case of the word.
TEST(TranslateText, RollupIsFoundInAnyStatementOfTheText) {
    // The grouped select, then UNION ALL a grand-total select with NULL for the grouped column and
    // no GROUP BY; its HAVING Count(*) > 0 drops that total row when nothing matches, since an
    // aggregate without GROUP BY would otherwise give one row.
    const std::string levels =
        "SELECT * FROM ( select Hour, Count(*) N from PC_Values  GROUP BY Hour UNION ALL  select NULL, Count(*) N "
        "from PC_Values  HAVING Count(*) > 0)";
    const auto two = TranslateToSqlite("select 1; select Hour, Count(*) N from PC_Values group by Hour WITH RollUp");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].sql, "select 1");
    EXPECT_EQ(two[1].sql, levels);
    const auto s = TranslateToSqlite(
        "IF EXISTS (select Hour from PC_Values group by Hour with rollup) select Hour, Count(*) N from PC_Values "
        "group by Hour with rollup else select 2");
    ASSERT_EQ(s.size(), 1u);
    // The probe's select list has no aggregate, so its total part is only select NULL, while the
    // HAVING still counts the rows.
    EXPECT_EQ(s[0].probe,
              "SELECT 1 WHERE EXISTS (SELECT * FROM (select Hour from PC_Values  GROUP BY Hour UNION ALL select NULL "
              "from PC_Values  HAVING Count(*) > 0))");
    EXPECT_EQ(s[0].sql,
              "SELECT * FROM (select Hour, Count(*) N from PC_Values  GROUP BY Hour UNION ALL select NULL, Count(*) N "
              "from PC_Values  HAVING Count(*) > 0)");
    EXPECT_EQ(s[0].otherwise, "select 2");
}

}  // namespace
}  // namespace vandrel::db

namespace vandrel::db {
namespace {

// Statements made of random pieces of SQL: the translation either gives a text or refuses
// with a DatabaseError; it never reads outside what it was given (run under the sanitizers).
TEST(TranslateText, AnyTextIsTranslatedOrRefused) {
    // Any exception other than DatabaseError escapes the try and fails the test.
    for (const std::string& sql : test::RandomStatements(3000)) {
        try {
            (void)TranslateToSqlite(sql);
        } catch (const DatabaseError&) {
        }
    }
}

}  // namespace
}  // namespace vandrel::db
