// A long read inside db::ReadSnapshot sees the shop as it was at its first read, while
// another connection (a till) goes on writing, on the SQLite file in WAL mode and through
// ODBC alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "db/query.h"
#include "db/session.h"
#include "support/test_support.h"

namespace vandrel::db {
namespace {

constexpr const char* kOdbcDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

class ReadSnapshotTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "odbc" && !std::filesystem::exists(kOdbcDriver))
            GTEST_SKIP() << "SQLite ODBC driver not installed";
        const std::string file = dir_.file("shop.db");
        till_ = Session::Open("sqlite:" + file);
        till_->connection().Run("PRAGMA journal_mode=WAL", true);
        till_->connection().Run("create table Sales (ForsNr int)", false);
        till_->connection().Run("insert into Sales values (1)", false);
        export_ = Session::Open(GetParam() == "sqlite" ? "sqlite:" + file
                                                       : std::string("odbc:Driver=") + kOdbcDriver + ";Database=" +
                                                             file + ";VandrelDialect=SQLite;");
        SetCurrentSession(export_);
    }
    void TearDown() override { SetCurrentSession(nullptr); }

    std::int64_t Count() {
        Query q;
        q.Add("select Count(*) Antal from Sales");
        q.Open();
        return q.AsInteger("Antal");
    }

    test::TempDir dir_;
    std::shared_ptr<Session> till_, export_;
};

TEST_P(ReadSnapshotTest, ReadsOneStateWhileATillWrites) {
    {
        ReadSnapshot snapshot(*export_);
        EXPECT_EQ(Count(), 1);
        till_->connection().Run("insert into Sales values (2)", false);  // not held back
        EXPECT_EQ(Count(), 1);
        {
            ReadSnapshot nested(*export_);  // an inner scope reads on in the same snapshot
            EXPECT_EQ(Count(), 1);
        }
        EXPECT_EQ(Count(), 1);
    }
    EXPECT_EQ(Count(), 2);  // the next read sees the sale
}

INSTANTIATE_TEST_SUITE_P(Backends, ReadSnapshotTest, ::testing::Values(std::string("sqlite"), std::string("odbc")));

}  // namespace
}  // namespace vandrel::db
