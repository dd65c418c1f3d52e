// vandrel demo-db: creates the shop file and the host directory, and never overwrites an
// existing database unless told to.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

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

std::vector<std::string> Entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The new shop is built beside the old one and renamed over it: the old one's stale journal
// goes, no building file stays behind.
TEST(DemoDbCommand, ForceReplacesTheDatabaseInOneStep) {
    test::TempDir dir;
    const std::string db = dir.file("shop.db");
    ASSERT_EQ(cli::RunDemoDbCommand({db, "--receipts", "10"}), 0);
    const std::string first = test::ReadFile(db);
    test::WriteFile(db + "-journal", "a stale journal of the old shop");
    ASSERT_EQ(cli::RunDemoDbCommand({db, "--receipts", "20", "--force"}), 0);
    EXPECT_NE(test::ReadFile(db), first);
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"shop.db"}));
}

// An interrupt while the shop is built leaves the old one untouched and nothing beside it.
TEST(DemoDbCommand, AnInterruptedForcedRunLeavesTheOldDatabase) {
    test::TempDir dir;
    const std::string db = dir.file("shop.db");
    test::WriteFile(db, "the shop of yesterday");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) std::_Exit(cli::RunDemoDbCommand({db, "--receipts", "2000000", "--force"}));
    // Whenever the signal comes (before, during or after the handlers are set), the old shop
    // survives; the building file is gone once the child has ended.
    while (!std::filesystem::exists(dir.file(".shop.db.building"))) ::usleep(1000);
    ::kill(child, SIGINT);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_EQ(test::ReadFile(db), "the shop of yesterday");
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"shop.db"}));
}

// Without --force the definitions and tembra.ini of a host directory stay as the shop has them.
TEST(DemoDbCommand, AnExistingHostDirectoryKeepsItsFilesUnlessForced) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "host" / "EXPORT" / "ARTIKLAR");
    test::WriteFile(dir.file("host/tembra.ini"), "[NATVERK]\r\nKlient_ID=7\r\n");
    test::WriteFile(dir.file("host/EXPORT/ARTIKLAR/utdata.txt"), "[GENERAL]\r\nSEPARATOR=|\r\n");
    ASSERT_EQ(cli::RunDemoDbCommand({dir.file("shop.db"), "--receipts", "10", "--host-dir", dir.file("host")}), 0);
    EXPECT_EQ(test::ReadFile(dir.file("host/tembra.ini")), "[NATVERK]\r\nKlient_ID=7\r\n");
    EXPECT_EQ(test::ReadFile(dir.file("host/EXPORT/ARTIKLAR/utdata.txt")), "[GENERAL]\r\nSEPARATOR=|\r\n");
    EXPECT_TRUE(std::filesystem::exists(dir.file("host/EXPORT/FORSALJNING/utdata.txt")));  // the missing ones are made

    ASSERT_EQ(cli::RunDemoDbCommand({dir.file("shop.db"), "--receipts", "10", "--host-dir", dir.file("host"), "--force"}), 0);
    EXPECT_NE(test::ReadFile(dir.file("host/tembra.ini")).find("Klient_ID=1"), std::string::npos);
    EXPECT_NE(test::ReadFile(dir.file("host/EXPORT/ARTIKLAR/utdata.txt")).find("SEPARATOR=;"), std::string::npos);
}

TEST(DemoDbCommand, WrongUsageExitsWithTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"a.db", "--receipts", "many"}, {"a.db", "--seed"}, {"a.db", "b.db"}, {"a.db", "--colour", "red"}}) {
        EXPECT_EQ(cli::RunDemoDbCommand(args), 2) << args.back();
    }
}

}  // namespace
}  // namespace vandrel
