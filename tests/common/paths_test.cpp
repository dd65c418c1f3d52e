/*
 * Tests the path helpers and program launching: adding a trailing slash, overriding the program
 * directory, splitting command lines, RunProgram with and without waiting and with path quoting,
 * and ShellOpen finding its opener on PATH. MakeScript writes shell scripts that record their
 * arguments in a file, and AwaitFile polls for output from programs that run on without being
 * waited for.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "common/paths.h"
#include "support/test_support.h"

namespace vandrel {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// A shell script that writes its arguments, one a line, to `out` and exits with `code`.
std::string MakeScript(const std::string& path, const std::string& out, int code = 0) {
    // Each argument goes on its own line and overwrites `out`, which is single-quoted so blanks in
    // the temporary path survive.
    WriteFile(path, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + out + "'\nexit " +
                        std::to_string(code) + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

// Waits for a file that a started program writes; the program runs on its own.
std::string AwaitFile(const std::string& path) {
    // Polls up to 500 times at 10 ms, about five seconds in all.
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The redirect creates the file before echo writes to it, so a short extra wait lets the
    // content arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::filesystem::exists(path) ? ReadFile(path) : "(missing)";
}

TEST(Paths, WithTrailingBackslash) {
    EXPECT_EQ(WithTrailingBackslash("/data"), "/data/");
    EXPECT_EQ(WithTrailingBackslash("/data/"), "/data/");
    EXPECT_EQ(WithTrailingBackslash(""), "");
}

TEST(Paths, ProgramPathIsTheDirectoryOfTheRunningProgram) {
    const std::string dir = ProgramPath();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(dir + "paths_test"));
    // The override gets a trailing slash, and an empty one returns to the running program's
    // directory.
    SetProgramPath("/opt/sorvik");
    EXPECT_EQ(ProgramPath(), "/opt/sorvik/");
    SetProgramPath("");
    EXPECT_EQ(ProgramPath(), dir);
}

TEST(Paths, SplitCommandLineAsTheHostPlatformDoes) {
    using Words = std::vector<std::string>;
    EXPECT_EQ(SplitCommandLine("prog a  b\tc "), (Words{"prog", "a", "b", "c"}));
    EXPECT_EQ(SplitCommandLine("\"/my dir/prog\" \"two words\" x"), (Words{"/my dir/prog", "two words", "x"}));
    // A backslash before a quote gives a literal quote; two backslashes before a quote give one
    // backslash, and the quote opens a quoted span, so "d e" stays one word.
    EXPECT_EQ(SplitCommandLine("a\\\"b c\\\\\"d e\" \"\""), (Words{"a\"b", "c\\d e", ""}));
    // A backslash not before a quote stays as it is; a doubled quote inside quotes gives one
    // quote.
    EXPECT_EQ(SplitCommandLine("a\\b \"say \"\"hi\"\"\""), (Words{"a\\b", "say \"hi\""}));
    // Shell characters are not interpreted; they split only at blanks.
    EXPECT_EQ(SplitCommandLine("$(rm -rf x); `y`"), (Words{"$(rm", "-rf", "x);", "`y`"}));
    EXPECT_EQ(SplitCommandLine("  "), Words{});
}

TEST(Paths, RunProgramWaitsAndReportsTheExitCode) {
    EXPECT_TRUE(RunProgram("/bin/true", "", false, true));
    EXPECT_FALSE(RunProgram("/bin/false", "", false, true));
    EXPECT_TRUE(RunProgram("true", false, true));  // found on the search path
    EXPECT_FALSE(RunProgram("/no/such/program", "", false, true));
    EXPECT_FALSE(RunProgram("/no/such/program", "", false, false));
    EXPECT_FALSE(RunProgram("", "", false, true));
    // A program killed by a signal has no exit code and counts as failure.
    EXPECT_FALSE(RunProgram("/bin/sh", "-c \"kill -9 $$\"", false, true));  // no exit code at all

    TempDir dir;
    const std::string script = MakeScript(dir.file("exit3"), dir.file("out3"), 3);
    // A non-zero exit gives false even though the script ran and wrote its output.
    EXPECT_FALSE(RunProgram(script, "a", false, true));
    EXPECT_EQ(ReadFile(dir.file("out3")), "a\n");
}

TEST(Paths, RunProgramQuotesAProgramPathWithBlanks) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "my tools");
    const std::string out = dir.file("args");
    const std::string script = MakeScript(dir.file("my tools/list args"), out);
    // The arguments reach the script exactly as split, so single quotes and $HOME stay literal.
    EXPECT_TRUE(RunProgram(script, "one \"two words\" 'three' $HOME;x", true, true));
    EXPECT_EQ(ReadFile(out), "one\ntwo words\n'three'\n$HOME;x\n");
    // Unquoted, the path breaks at its blank and the program is not found.
    EXPECT_FALSE(RunProgram(script, "one", false, true));
    // A path with blanks that the caller quoted already runs either way.
    std::filesystem::remove(out);
    EXPECT_TRUE(RunProgram("\"" + script + "\"", "x", false, true));
    EXPECT_EQ(ReadFile(out), "x\n");
}

TEST(Paths, RunProgramWithoutWaitReturnsAtOnce) {
    TempDir dir;
    const std::string out = dir.file("late");
    const std::string script = dir.file("slow");
    WriteFile(script, "#!/bin/sh\nsleep 0.2\necho done > '" + out + "'\nexit 1\n");
    ::chmod(script.c_str(), 0755);
    // True only means the program was started; its later exit 1 is not seen.
    EXPECT_TRUE(RunProgram(script, "", false, false));  // started; its exit code is not waited for
    // Checked at once, while the script is still in its 0.2 s sleep.
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(AwaitFile(out), "done\n");
}

TEST(Paths, ShellOpenHandsThePathToTheDesktopOpener) {
    TempDir dir;
    const std::string out = dir.file("opened");
    MakeScript(dir.file("xdg-open"), out);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.path().string() + ":" + savedPath).c_str(), 1);
    // The blank and the semicolon arrive as part of one argument.
    ShellOpen("/tmp/my file;rm.pdf");
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(AwaitFile(out), "/tmp/my file;rm.pdf\n");

    ::setenv("PATH", dir.file("empty").c_str(), 1);
    ShellOpen("/tmp/x.pdf");  // no opener at all: nothing happens, nothing is reported
    ::setenv("PATH", savedPath.c_str(), 1);
}

}  // namespace
}  // namespace vandrel
