// Every statement text the exports send, as listed in host_statements.sql with sample values
// pasted in, runs on the host schema through the SQLite translation, on the embedded file and
// through ODBC: each one translates, prepares and runs without an engine error. The list is
// in the order an export would send them: the service book creates its own tables before it
// uses them, and the day-report tables are made again last, as in a shop that lacks them.
#include <gtest/gtest.h>

#include <strings.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/codec.h"
#include "common/errors.h"
#include "db/demo/demo_shop.h"
#include "db/query.h"
#include "db/session.h"
#include "support/sql_samples.h"
#include "support/test_support.h"

namespace vandrel::db {
namespace {

bool ReturnsRows(const std::string& firstLine) {
    const auto start = firstLine.find_first_not_of(" (");
    const std::string word = firstLine.substr(start, 6);
    return strncasecmp(word.c_str(), "select", 6) == 0 || strncasecmp(word.c_str(), "if", 2) == 0;
}

constexpr const char* kOdbcDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

class HostStatements : public ::testing::TestWithParam<std::string> {};

TEST_P(HostStatements, EveryStatementRunsOnTheHostSchema) {
    if (GetParam() == "odbc" && !std::filesystem::exists(kOdbcDriver)) GTEST_SKIP() << "SQLite ODBC driver not installed";
    test::TempDir dir;
    const std::string file = dir.file("shop.db");
    auto session = Session::Open(GetParam() == "sqlite" ? "sqlite:" + file
                                                        : std::string("odbc:Driver=") + kOdbcDriver + ";Database=" +
                                                              file + ";VandrelDialect=SQLite;");
    demo::ApplyHostSchema(*session);
    SetCurrentSession(session);

    const auto statements = test::ReadSampleStatements(test::SourceDir() + "/tests/db/host_statements.sql");
    ASSERT_GT(statements.size(), 150u);
    int failures = 0;
    for (const test::SampleStatement& s : statements) {
        Query q;
        for (const auto& l : s.lines) q.Add(l);
        try {
            if (ReturnsRows(s.lines.front())) q.Open();
            else q.ExecSQL();
        } catch (const DatabaseError& e) {
            ++failures;
            ADD_FAILURE() << s.label << "\n" << Cp1252ToUtf8(q.Text()) << "\n→ " << Cp1252ToUtf8(e.what());
        }
    }
    EXPECT_EQ(failures, 0);
    SetCurrentSession(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, HostStatements, ::testing::Values("sqlite", "odbc"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vandrel::db
