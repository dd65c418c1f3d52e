// KeyedRows: a set read whole and taken key by key, forward as a receipt loop goes and back
// again as the day reports revisit receipts; ReceiptSets: the range a walk's sets read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/errors.h"
#include "db/keyed_rows.h"
#include "db/receipt_sets.h"
#include "db/session.h"
#include "support/test_support.h"

namespace vandrel::db {
namespace {

class KeyedRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = Session::Open("sqlite:" + dir_.file("keys.db"));
        SetCurrentSession(session_);
        Run({"create table T (K int, V varchar(10))",
             "insert into T values (NULL, 'n'), (2, 'a'), (2, 'b'), (2, 'c'), (5, 'd'), (9, 'e')"});
    }
    void TearDown() override { SetCurrentSession(nullptr); }
    void Run(std::initializer_list<const char*> statements) {
        for (const char* s : statements) session_->connection().Run(s, false);
    }

    // The V values of key k, in order.
    static std::string Values(KeyedRows& rows, std::int64_t k) {
        std::string out;
        for (bool on = rows.Seek(k); on; on = rows.Next()) out += rows.AsString("V");
        return out;
    }

    test::TempDir dir_;
    std::shared_ptr<Session> session_;
};

TEST_F(KeyedRowsTest, FindsEachKeysRowsForwardBackwardAndFromInsideAKey) {
    KeyedRows rows({"select K, V from T order by K, V"}, "K");
    struct Case {
        std::int64_t key;
        const char* values;
    };
    // Forward, a missing key, back again, keys below and above all.
    for (const Case c : {Case{2, "abc"}, Case{3, ""}, Case{9, "e"}, Case{5, "d"}, Case{2, "abc"}, Case{1, ""},
                         Case{10, ""}})
        EXPECT_EQ(Values(rows, c.key), c.values) << c.key;

    // A missing key reads as no row: every field NULL.
    EXPECT_FALSE(rows.Seek(4));
    EXPECT_TRUE(rows.IsNull("V"));
    EXPECT_EQ(rows.AsFloat("V"), 0);

    // Standing inside a key's rows (a loop that walks the set itself), a Seek of the same key
    // still starts at its first row.
    ASSERT_EQ(rows.Size(), 6u);
    EXPECT_EQ(rows.RowAt(3).AsString("V"), "c");
    EXPECT_EQ(Values(rows, 2), "abc");
    EXPECT_EQ(rows.RowAt(2).AsString("V"), "b");
    EXPECT_EQ(Values(rows, 5), "d");
}

TEST_F(KeyedRowsTest, ANullKeyMatchesNothingAndRowsOutOfOrderAreRefused) {
    KeyedRows rows({"select K, V from T order by K"}, "K");
    EXPECT_EQ(Values(rows, 0), "");
    EXPECT_EQ(Values(rows, 9), "e");

    KeyedRows unordered({"select K, V from T order by V"}, "K");
    EXPECT_THROW(unordered.Seek(2), DatabaseError);
}

TEST_F(KeyedRowsTest, AStatementRunsAtTheFirstSeekOnly) {
    KeyedRows missing({"select K from NoSuchTable order by K"}, "K");  // no error yet
    EXPECT_THROW(missing.Seek(1), DatabaseError);
}

TEST_F(KeyedRowsTest, ReceiptSetsCoverTheRangeOfTheWalksReceipts) {
    Run({"create table Varuforsalj (ForsNr int, TerminalID int)", "create table Varuaterkop (ForsNr int, TerminalID int)",
         "insert into Varuforsalj values (7, 1), (12, 2), (3, 2)", "insert into Varuaterkop values (15, 1), (NULL, 1)"});
    ReceiptSets register1({"where TerminalID = 1"});
    EXPECT_FALSE(register1.Covers(6));
    EXPECT_TRUE(register1.Covers(7));
    EXPECT_TRUE(register1.Covers(12));  // another register's, but within the range
    EXPECT_TRUE(register1.Covers(15));
    EXPECT_FALSE(register1.Covers(16));
    EXPECT_EQ(register1.In("F.ForsNr"), "(F.ForsNr >= 7 and F.ForsNr <= 15)");

    // A walk without receipts covers none, and its sets read no rows.
    ReceiptSets none({"where TerminalID = 9"});
    EXPECT_FALSE(none.Covers(7));
    KeyedRows nothing({"select ForsNr K, 'x' V from Varuforsalj where " + none.In("ForsNr"), "order by ForsNr"}, "K");
    EXPECT_EQ(nothing.Size(), 0u);
}

}  // namespace
}  // namespace vandrel::db
