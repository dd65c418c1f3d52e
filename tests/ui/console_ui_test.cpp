// The console Ui of headless runs: messages with their kind and progress on stderr; no
// question without a terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "common/errors.h"
#include "ui/console_ui.h"
#include "ui/recording_ui.h"

namespace vandrel::ui {
namespace {

// The kind prefixes each message as "warning: ", "error: " or "information: ", while a Plain
// message gets none, so "Text" follows straight after the previous line's newline. The single-byte
// character written into the warning is expected on stderr in its two-byte UTF-8 form, so the text
// is converted before it is written.
TEST(ConsoleUiTest, MessagesAndProgressGoToStderrInUtf8WithTheirKind) {
    ConsoleUi ui;
    testing::internal::CaptureStderr();
    ui.OpenExportWindow(true);
    ui.SetExportCaption("Exporting item data: 1/2");
    ui.ShowMessage(MessageKind::Warning, "Filen saknas: \xE5");
    ui.ShowMessage(MessageKind::Error, "Fel");
    ui.ShowMessage(MessageKind::Information, "Klart");
    ui.ShowMessage(MessageKind::Plain, "Text");
    ui.CloseExportWindow();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Exporting item data: 1/2"), std::string::npos) << err;
    EXPECT_NE(err.find("warning: Filen saknas: \xC3\xA5\n"), std::string::npos) << err;
    EXPECT_NE(err.find("error: Fel\n"), std::string::npos) << err;
    EXPECT_NE(err.find("information: Klart\n"), std::string::npos) << err;
    EXPECT_NE(err.find("\nText\n"), std::string::npos) << err;
    // Closing the export window also ends its existence, so ExportWindowExists is false right
    // after CloseExportWindow.
    EXPECT_FALSE(ui.ExportWindowExists());
}

// One caption per exported row: a log gets the first, at most one a second, and the last.
TEST(ConsoleUiTest, ProgressOfManyRowsIsThinnedButEndsWithTheLastCaption) {
    ConsoleUi ui;
    testing::internal::CaptureStderr();
    ui.OpenExportWindow(true);
    ui.SetExportCaption("Exporting data");
    for (int n = 1; n <= 500; ++n) ui.SetExportCaption("Exporting item data: " + std::to_string(n) + "/500");
    ui.CloseExportWindow();
    const std::string err = testing::internal::GetCapturedStderr();
    // rfind with position 0 matches only at the very start, so the first caption must be printed
    // at once, before any row caption.
    EXPECT_EQ(err.rfind("Exporting data\n", 0), 0u) << err;
    EXPECT_NE(err.find("Exporting item data: 500/500\n"), std::string::npos) << err;
    // 501 captions are set in all, yet fewer than ten lines reach stderr, so most captions between
    // the first and the last are dropped.
    EXPECT_LT(std::count(err.begin(), err.end(), '\n'), 10) << err;
}

// An export whose window shows no progress still tells a console how far it is, thinned like
// the captions; with no export window open, or a hidden one, nothing shows.
TEST(ConsoleUiTest, ConsoleProgressIsThinnedAndOnlyWhileTheWindowIsShown) {
    ConsoleUi ui;
    testing::internal::CaptureStderr();
    // With no export window open this text must not appear at all.
    ui.ShowConsoleProgress("before the window");
    ui.OpenExportWindow(true);
    ui.SetExportCaption("Exporting data");
    for (int n = 1; n <= 500; ++n) ui.ShowConsoleProgress("SAF-T: register 1 (1 of 1), receipt " + std::to_string(n) + " of 500");
    ui.CloseExportWindow();
    // A window opened with false is hidden, and console progress sent while it is open prints
    // nothing.
    ui.OpenExportWindow(false);
    ui.ShowConsoleProgress("hidden");
    ui.CloseExportWindow();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("Exporting data\n", 0), 0u) << err;
    EXPECT_NE(err.find("receipt 500 of 500\n"), std::string::npos) << err;
    EXPECT_LT(std::count(err.begin(), err.end(), '\n'), 10) << err;
    EXPECT_EQ(err.find("before the window"), std::string::npos) << err;
    EXPECT_EQ(err.find("hidden"), std::string::npos) << err;
}

TEST(ConsoleUiTest, HiddenWindowShowsNoProgress) {
    ConsoleUi ui;
    testing::internal::CaptureStderr();
    ui.OpenExportWindow(false);
    ui.SetExportCaption("Exporting data");
    ui.CloseExportWindow();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ConsoleUiTest, QuestionWithoutTerminalIsAClearError) {
    // With a terminal on stdin the question would really be put and would wait for input, so the
    // test runs only when stdin is redirected.
    if (::isatty(0)) GTEST_SKIP() << "stdin is a terminal";
    ConsoleUi ui;
    try {
        ui.Ask({"Datum", "Fr\xE5n datum", ""});
        FAIL() << "asked without a terminal";
    } catch (const InputError& e) {
        // The error names the prompt in the bytes it was passed in, so the user knows which
        // question had no answer.
        EXPECT_NE(std::string(e.what()).find("Fr\xE5n datum"), std::string::npos);
    }
}

TEST(RecordingUiTest, AnswersFromTheScriptThenCancels) {
    RecordingUi ui;
    // Answers are used in order: a string answers and a nullopt cancels. Once the script is used
    // up, every further question is cancelled too.
    ui.answers = {std::string("2024-01-01"), std::nullopt};
    EXPECT_EQ(ui.Ask({"", "Från", ""}), std::optional<std::string>("2024-01-01"));
    EXPECT_EQ(ui.Ask({"", "Till", ""}), std::nullopt);
    EXPECT_EQ(ui.Ask({"", "Mer", ""}), std::nullopt);
    // Every question is recorded, including the one asked after the script ran out, hence three
    // prompts.
    EXPECT_EQ(ui.prompts.size(), 3u);
}

// Each field is label, type, size and initial value, separated by \x01, and fields are separated
// by \x02. Here there are two fields of type R and size 10 with no initial value, and the second
// has no closing \x02.
const std::string kDateFields = "From date\x01R\x01" "10\x01\x02Until date\x01R\x01" "10\x01";

TEST(ConsoleUiTest, InputDialogWithoutTerminalIsAClearError) {
    if (::isatty(0)) GTEST_SKIP() << "stdin is a terminal";
    ConsoleUi ui;
    try {
        ui.InputDialog("Enter date", kDateFields);
        FAIL() << "asked without a terminal";
    } catch (const InputError& e) {
        // The message lists the labels of all fields, joined by a comma and a space, and says why
        // no answer could be had.
        EXPECT_NE(std::string(e.what()).find("From date, Until date"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("without a terminal"), std::string::npos) << e.what();
    }
}

TEST(FieldSpecificationTest, FieldsAndTheirAttributes) {
    // The appended \x02 closes the second field of kDateFields, and Kvitto follows as a third
    // field with type C, size 1 and initial value J.
    const auto fields = ParseFieldSpecification(kDateFields + "\x02" + "Kvitto\x01" "C\x01" "1\x01J\x02");
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].label, "From date");
    EXPECT_EQ(fields[0].type, "R");
    EXPECT_EQ(fields[0].size, 10);
    EXPECT_EQ(fields[0].initial, "");
    EXPECT_EQ(fields[1].label, "Until date");
    EXPECT_EQ(fields[2].type, "C");
    EXPECT_EQ(fields[2].initial, "J");
    // An empty specification has no fields, while a bare label still makes one field whose other
    // attributes stay empty.
    EXPECT_TRUE(ParseFieldSpecification("").empty());
    EXPECT_EQ(ParseFieldSpecification("Namn").size(), 1u);  // label only: the rest is empty
    // Each value is followed by \x02, so an empty second value leaves two separators in a row.
    EXPECT_EQ(InputDialogResult({"2024-01-01", ""}), "2024-01-01\x02\x02");
}

TEST(RecordingUiTest, InputDialogAnswersEachFieldFromTheScript) {
    RecordingUi ui;
    ui.answers = {std::string("2024-01-01"), std::string("2024-01-31"), std::string("x"), std::nullopt};
    // Each dialog takes one answer per field. The first uses both dates; the second gets x and
    // then the nullopt, which cancels the whole dialog; the third finds the script empty.
    EXPECT_EQ(ui.InputDialog("Enter date", kDateFields), "2024-01-01\x02" "2024-01-31\x02");
    EXPECT_EQ(ui.InputDialog("Enter date", kDateFields), "");  // second field cancelled
    EXPECT_EQ(ui.InputDialog("Enter date", kDateFields), "");  // script empty
    ASSERT_EQ(ui.inputDialogs.size(), 3u);
    EXPECT_EQ(ui.inputDialogs[0].caption, "Enter date");
    // Each call records its caption and the unchanged specification, including the cancelled ones.
    EXPECT_EQ(ui.inputDialogs[0].fieldSpecification, kDateFields);
}

}  // namespace
}  // namespace vandrel::ui
