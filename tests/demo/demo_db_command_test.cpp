// vandrel demo-db: creates the shop file and the host directory, and never overwrites an
// existing database unless told to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo_db_command.h"
#include "support/test_support.h"

namespace vandrel {
namespace {

TEST(DemoDbCommand, CreatesTheShopAndTheHostDirectory) {
    test::TempDir dir;
    const std::string db = dir.file("sub/shop.db");
    ASSERT_EQ(cli::RunDemoDbCommand({db, "--receipts", "40", "--seed", "5", "--host-dir", dir.file("host")}), 0);
    EXPECT_GT(std::filesystem::file_size(db), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir.file("host/tembra.ini")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("host/EXPORT/FORSALJNING/utdata.txt")));
}

TEST(DemoDbCommand, APathWithNordicLettersNamesTheFileAsWritten) {
    test::TempDir dir;
    const std::string db = dir.file("Kass\u00f6r/sm\u00f6rg\u00e5s.db");  // UTF-8, as a shell passes it
    ASSERT_EQ(cli::RunDemoDbCommand({db, "--receipts", "10"}), 0);
    EXPECT_GT(std::filesystem::file_size(db), 0u);
    EXPECT_EQ(cli::RunDemoDbCommand({dir.file("\u0142\u00f3d\u017a.db"), "--receipts", "10"}), 1);
}

TEST(DemoDbCommand, RefusesToReplaceADatabaseUnlessForced) {
    test::TempDir dir;
    const std::string db = dir.file("shop.db");
    test::WriteFile(db, "not a shop");
    EXPECT_EQ(cli::RunDemoDbCommand({db, "--receipts", "10"}), 1);
    EXPECT_EQ(test::ReadFile(db), "not a shop");
    EXPECT_EQ(cli::RunDemoDbCommand({db, "--receipts=10", "--force"}), 0);
    EXPECT_NE(test::ReadFile(db), "not a shop");
}

TEST(DemoDbCommand, WrongUsageExitsWithTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"a.db", "--receipts", "many"}, {"a.db", "--seed"}, {"a.db", "b.db"}, {"a.db", "--colour", "red"}}) {
        EXPECT_EQ(cli::RunDemoDbCommand(args), 2) << args.back();
    }
}

}  // namespace
}  // namespace vandrel
