// The exports against a real Microsoft SQL Server through unixODBC and FreeTDS, when
// VANDREL_TEST_MSSQL holds the ODBC connection string of an EMPTY database, e.g.
//   VANDREL_TEST_MSSQL='Driver=FreeTDS;Server=localhost;Port=1433;Database=VandrelTest;UID=sa;PWD=…;TDS_Version=7.4;ClientCharset=CP1252;'
// Without it every test here reports itself skipped. The test creates the host's tables in that
// database and fills them with the demo shop; empty the database again before the next run.
//
// The same demo shop is made in a SQLite file, the finished exports run on both, and
// their files must be the same byte for byte (the moments of the export apart): whatever the
// server's types do to a value (CHAR padding, DECIMAL and MONEY, DATETIME, Windows-1252 texts)
// shows as a difference. Then the conversions one by one, on a table of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "common/codec.h"
#include "common/regional.h"
#include "db/query.h"
#include "db/session.h"
#include "support/export_statements.h"
#include "support/test_support.h"

namespace vandrel {
namespace {

class SqlServer : public ::testing::Test {
protected:
    void SetUp() override {
        const char* connection = std::getenv("VANDREL_TEST_MSSQL");
        if (!connection || !*connection)
            GTEST_SKIP() << "set VANDREL_TEST_MSSQL to the ODBC connection string of an empty SQL Server database";
        connection_ = std::string("odbc:") + connection;
        ResetRegionalSettings();
    }
    void TearDown() override { db::SetCurrentSession(nullptr); }

    std::string connection_;
};

// The files with the moment of the export blanked: the SAF-T file's creation date and time,
// the export date of the demo item definition (its last column).
std::string WithoutTheMoment(const std::string& file) {
    std::string out = std::regex_replace(file, std::regex("<dateCreated>[^<]*</dateCreated>"), "<dateCreated/>");
    out = std::regex_replace(out, std::regex("<timeCreated>[^<]*</timeCreated>"), "<timeCreated/>");
    return std::regex_replace(out, std::regex(";\\d{4}-\\d\\d-\\d\\d;\r\n"), ";<date>;\r\n");
}

TEST_F(SqlServer, TheExportsWriteTheSameFilesAsOnSqlite) {
    {
        auto server = db::Session::Open(connection_);
        db::SetCurrentSession(server);
        db::Query q;
        q.Add("select Count(*) Antal from INFORMATION_SCHEMA.TABLES");
        q.Open();
        ASSERT_EQ(q.AsInteger("Antal"), 0) << "the database of VANDREL_TEST_MSSQL must be empty: the test fills it";
        db::SetCurrentSession(nullptr);
    }
    test::TempDir onSqlite, onServer;
    std::vector<std::string> messages;
    test::RecordExportStatements("sqlite:" + onSqlite.file("shop.db"), onSqlite.path().string(), &messages);
    test::RecordExportStatements(connection_, onServer.path().string(), &messages);
    EXPECT_EQ(messages, std::vector<std::string>{});
    for (const char* file : {"items-ARTIKLAR.txt", "items-LOOKUPS.txt", "saft.xml", "sales.txt", "sales-per-day.txt", "purply.json"}) {
        EXPECT_EQ(WithoutTheMoment(test::ReadFile(onServer.file(file))), WithoutTheMoment(test::ReadFile(onSqlite.file(file))))
            << file;
    }
}

// Each conversion on a temporary table: it goes with the connection.
TEST_F(SqlServer, ConversionsOfTheServersTypes) {
    auto server = db::Session::Open(connection_);
    db::SetCurrentSession(server);
    const std::string name = Utf8ToCp1252("Smörgås Ärlig €");
    server->connection().Run(
        "Create Table #Konv (LopNr INT, Tid DATETIME, Belopp DECIMAL(18,2), Pris MONEY, Kurs FLOAT, Kod CHAR(10), "
        "Namn VARCHAR(40))", false);
    server->connection().Run("Insert into #Konv Values(1, '2024-01-31T14:05:06.250', 1234.56, 99.95, 0.1, 'AB', '" +
                                 name + "')", false);
    db::Query q;
    q.Add("select * from #Konv");
    q.Open();
    const db::Value& tid = q.FieldByName("Tid").AsVariant();
    ASSERT_EQ(tid.type, db::Value::Type::DateTime);
    EXPECT_EQ(tid.dateTime.hour, 14);
    EXPECT_EQ(tid.dateTime.minute, 5);
    EXPECT_EQ(tid.dateTime.second, 6);
    EXPECT_EQ(q.AsString("Tid"), "2024-01-31 14:05:06");
    for (const char* column : {"Belopp", "Pris", "Kurs"})
        EXPECT_EQ(q.FieldByName(column).AsVariant().type, db::Value::Type::Float) << column;
    EXPECT_EQ(q.AsString("Belopp"), "1234,56");
    EXPECT_EQ(q.AsString("Pris"), "99,95");
    EXPECT_EQ(q.AsString("Kurs"), "0,1");
    // A CHAR column reads as on SQLite: without the server's padding.
    EXPECT_EQ(q.AsString("Kod"), "AB");
    EXPECT_EQ(q.AsString("Namn"), name);
}

}  // namespace
}  // namespace vandrel
