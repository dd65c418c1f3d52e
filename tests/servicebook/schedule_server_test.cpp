// The schedule server: the JSON answer read by its top-level keys, the request as the
// server sees it over HTTPS on loopback (certificate and host name checked), names that may
// not be used, and the download with a stand-in copy tool that records its arguments.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/codec.h"
#include "common/paths.h"
#include "servicebook/schedule_server.h"
#include "servicebook/schedule_store.h"
#include "servicebook_fixture.h"

namespace vandrel::servicebook {
namespace {

// Tests the schedule server client. ExtractJsonValue must read only top-level keys,
// IsSafeScheduleName must refuse quotes, path and shell characters, CopyToolArguments must put the
// password file on the command line, and LoadScheduleServerSettings must read the README's ini
// example. Fixture tests write a settings file pointing at a local HTTPS server, check which
// article numbers yield a schedule name and that nothing is sent over an untrusted certificate,
// plain HTTP or an empty URL. DownloadSchedule must remove the old download before running the
// copy tool, then import what arrived.
TEST(ScheduleAnswer, TopLevelKeysAreRead) {
    struct Case {
        const char* key;
        const char* json;
        const char* value;
    };
    const Case cases[] = {
        {"result", R"({"result":"OK","message":"SERVICESCHEMA 1.0"})", "OK"},
        {"message", R"({"result":"OK","message":"SERVICESCHEMA 1.0"})", "SERVICESCHEMA 1.0"},
        {"message", R"({"note":"\"message\":\"WRONG\"","inner":{"message":"NO"},"message":"RIGHT"})", "RIGHT"},
        {"message", R"({"inner":{"message":"NO"}})", ""},
        {"message", R"({"message":"with \"quotes\" and \u00e5"})", "with \"quotes\" and \xC3\xA5"},
        {"count", R"({"count":3})", "3"},
        {"result", R"(["result","OK"])", ""},
        {"result", "not json", ""},
        {"result", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtractJsonValue(c.key, c.json), c.value) << c.json;
}

TEST(ScheduleAnswer, OnlyPlainNamesAreUsed) {
    // Non-ASCII CP1252 letters pass; empty names and apostrophes, dots with slashes, backslashes,
    // semicolons, double quotes, tabs and $( are refused.
    for (const char* name : {"SERVICESCHEMA 1.0", "CITY_2-0", "\xC5R 3"}) EXPECT_TRUE(IsSafeScheduleName(name)) << name;
    for (const char* name : {"", "a'b", "../x", "a/b", "a;b", "a\"b", "a\tb", "$(x)", "a\\b"})
        EXPECT_FALSE(IsSafeScheduleName(name)) << name;
}

TEST(ScheduleDownload, ArgumentsCarryThePasswordFileNotThePassword) {
    ScheduleServerSettings s;
    s.copyHost = "schema.example.se";
    s.hostKey = "3a:5f:00:11:22:33:44:55:66:77:88:99:aa:bb:cc:dd";
    s.account = "program";
    s.password = "brimcaskel";
    // The remote path lowercases the schedule name and appends .txt under the account's home
    // folder, so "CITY 2.0" becomes "city 2.0.txt".
    EXPECT_EQ(CopyToolArguments(s, "CITY 2.0", "/p/downloads/.pw-1", "/p/downloads/schema.txt"),
              "-scp -batch -pwfile \"/p/downloads/.pw-1\" -hostkey 3a:5f:00:11:22:33:44:55:66:77:88:99:aa:bb:cc:dd "
              "\"program@schema.example.se:/home/program/elbikes/scheman/city 2.0.txt\" \"/p/downloads/schema.txt\"");
}

TEST(ScheduleSettings, TheReadmesExampleReadsAsItSays) {
    test::Shop shop("sqlite");
    const std::string readme = vandrel::test::ReadFile(vandrel::test::SourceDir() + "/README.md");
    // The ini block sits between the opening marker and the next fence; 7 is the length of the
    // marker with its newline, three backticks plus "ini" plus one.
    const auto start = readme.find("```ini\n");
    ASSERT_NE(start, std::string::npos);
    const auto end = readme.find("```", start + 7);
    vandrel::test::WriteFile(shop.ProgramDir() + kSettingsFileName, readme.substr(start + 7, end - start - 7));
    const ScheduleServerSettings s = LoadScheduleServerSettings();
    EXPECT_EQ(s.url, "https://schema.example.se");
    EXPECT_EQ(s.caFile, "");
    EXPECT_EQ(s.copyHost, "schema.example.se");
    EXPECT_EQ(s.account, "program");
    EXPECT_FALSE(s.hostKey.empty());
    EXPECT_FALSE(s.password.empty());
}

class ScheduleServer : public ::testing::Test {
protected:
    test::Shop shop{"sqlite"};
    TF_Vandrel window{shop.ui, false};
    // Local HTTPS server whose Requests log records what arrived.
    test::ScheduleServerStandIn server;
};

TEST_F(ScheduleServer, NamesTheScheduleOfAnArticleOverHttps) {
    test::WriteSettings(shop.ProgramDir(), server.Url(), test::ScheduleServerStandIn::TrustedCa());
    EXPECT_EQ(LookupScheduleName("EB100-S"), "SERVICESCHEMA 1.0");
    EXPECT_EQ(LookupScheduleName("TR-20"), "CITY 2.0");
    EXPECT_EQ(LookupScheduleName("ODD-1"), "SERVICESCHEMA 1.0");
    EXPECT_EQ(LookupScheduleName("NONE-1"), "") << "a refusal names nothing";
    EXPECT_EQ(LookupScheduleName("EVIL-1"), "") << "a name with an apostrophe is not used";
    EXPECT_EQ(LookupScheduleName("EVIL-2"), "") << "a path is not used";
    // An article number with a quote, a backslash and a non-ASCII byte still gives no name, yet it
    // must arrive escaped as shown below.
    EXPECT_EQ(LookupScheduleName("A\"B\\C \xE5"), "");

    const std::string log = server.Requests();
    // Each request is logged as one JSON record of path, agent, content type and body; here the
    // body must be exactly the text sent for EB100-S.
    EXPECT_NE(log.find(R"({"path": "/ulmarbikeschema", "agent": "UlmarUserAgent", "type": "application/json", )"
                       R"("body": "{  \"ulmarBikeServiceSchema\": {    \"itemNo\": \"EB100-S\"} }"})"),
              std::string::npos)
        << log;
    // The odd article number arrived as valid JSON, in UTF-8.
    EXPECT_NE(log.find(R"(\"itemNo\": \"A\\\"B\\\\C \u00e5\"} })"), std::string::npos) << log;
}

TEST_F(ScheduleServer, AnUntrustedCertificateOrPlainHttpGivesNoName) {
    test::WriteSettings(shop.ProgramDir(), server.Url(), test::ScheduleServerStandIn::OtherCa());
    // The server's certificate does not match OtherCa, so no name comes back.
    EXPECT_EQ(LookupScheduleName("EB100-S"), "");
    // Plain HTTP is refused before anything is sent.
    test::WriteSettings(shop.ProgramDir(), "http://" + server.Url().substr(8), test::ScheduleServerStandIn::TrustedCa());
    EXPECT_EQ(LookupScheduleName("EB100-S"), "");
    // An empty URL also gives no name.
    test::WriteSettings(shop.ProgramDir(), "", test::ScheduleServerStandIn::TrustedCa());
    EXPECT_EQ(LookupScheduleName("EB100-S"), "");
    EXPECT_EQ(server.Requests(), "") << "nothing reached the server";
}

TEST_F(ScheduleServer, DownloadRunsTheCopyToolAndImportsWhatArrived) {
    EnsureServiceTables(window);
    test::WriteSettings(shop.ProgramDir(), server.Url(), test::ScheduleServerStandIn::TrustedCa());
    // Installs a copy tool under plugins/pscp that records its arguments and the password file it
    // read, and delivers the city schedule file.
    test::InstallCopyTool(shop.ProgramDir(), test::CityScheduleFile());
    const std::string tool = shop.ProgramDir() + "plugins/pscp/";

    ASSERT_TRUE(DownloadSchedule(window, "CITY 2.0"));
    EXPECT_EQ(shop.Text("Select Beskrivning from Blankett where Namn = 'CITY 2.0'"), "Stadscykel med navmotor");
    const std::string args = vandrel::test::ReadFile(tool + "args.txt");
    // args.txt holds one argument per line.
    EXPECT_EQ(args.find("brim"), std::string::npos) << "the password is not on the command line";
    EXPECT_EQ(vandrel::test::ReadFile(tool + "password.txt"), "brim caskel's");
    EXPECT_NE(args.find("-scp\n-batch\n-pwfile\n" + shop.ProgramDir() + "downloads/.pw-"), std::string::npos) << args;
    EXPECT_NE(args.find("\n-hostkey\n3a:5f:00:11:22:33:44:55:66:77:88:99:aa:bb:cc:dd\n"
                        "program@schema.example.se:/home/program/elbikes/scheman/city 2.0.txt\n" +
                        shop.ProgramDir() + "downloads/schema.txt\n"),
              std::string::npos)
        << args;
    // No .pw- file may be left in downloads after the run.
    for (const auto& f : std::filesystem::directory_iterator(shop.ProgramDir() + "downloads"))
        EXPECT_EQ(f.path().filename().string().rfind(".pw-", 0), std::string::npos) << "the password file is removed";
}

TEST_F(ScheduleServer, DownloadFailsRatherThanImportAStaleFile) {
    EnsureServiceTables(window);
    test::WriteSettings(shop.ProgramDir(), server.Url(), test::ScheduleServerStandIn::TrustedCa());
    const std::string downloads = shop.ProgramDir() + "downloads/";
    const std::string tool = shop.ProgramDir() + "plugins/pscp/";
    std::filesystem::create_directories(downloads);

    // No tool.
    vandrel::test::WriteFile(downloads + "schema.txt", test::CityScheduleFile());
    // With no tool installed the old schema.txt is deleted first and the download still fails, so
    // nothing stale is imported.
    EXPECT_FALSE(DownloadSchedule(window, "OLD 1.0"));
    EXPECT_FALSE(std::filesystem::exists(downloads + "schema.txt")) << "the old file went first";

    // The tool fails after the old file was removed.
    test::InstallCopyTool(shop.ProgramDir(), test::CityScheduleFile());
    // The fail marker file makes the installed tool fail.
    vandrel::test::WriteFile(tool + "fail", "");
    vandrel::test::WriteFile(downloads + "schema.txt", test::CityScheduleFile());
    EXPECT_FALSE(DownloadSchedule(window, "OLD 1.0"));
    std::filesystem::remove(tool + "fail");

    // The old file cannot be removed: the tool is not even run.
    std::filesystem::remove(tool + "args.txt");
    std::filesystem::remove(downloads + "schema.txt");
    // A non-empty directory named schema.txt cannot be removed, so the download stops before the
    // tool runs, as the absent args.txt shows.
    std::filesystem::create_directories(downloads + "schema.txt/inside");
    EXPECT_FALSE(DownloadSchedule(window, "OLD 1.0"));
    EXPECT_FALSE(std::filesystem::exists(tool + "args.txt"));

    EXPECT_FALSE(DownloadSchedule(window, "../../etc/passwd")) << "an unsafe name is never fetched";
    // None of the failed downloads imported a schedule, so the table stays empty.
    EXPECT_EQ(shop.Number("Select Count(*) from Blankett"), 0);
}

}  // namespace
}  // namespace vandrel::servicebook
