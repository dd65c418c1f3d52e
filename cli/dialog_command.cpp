/*
 * Runs the dialog command. It parses the arguments with ParseCommandLine, checks the dialog word
 * and that each given option is either common or belongs to that dialog, and checks --date. It
 * then sets up the windows UI and runs the input, text or calendar dialog. Option texts are
 * converted to Windows-1252 before they reach a dialog, and results are converted back to UTF-8
 * for printing. Usage problems are thrown as UsageError to the caller, while a cancelled dialog or
 * a missing display returns 1. ActOnNextWindow is called with the --click and --screenshot values
 * before the chosen dialog is opened.
 */
#include "dialog_command.h"

#include <cstdio>
#include <iostream>
#include <set>
#include <string>

#include "command_line.h"
#include "common/codec.h"
#include "common/dates.h"
#include "common/errors.h"
#include "common/text.h"
#include "dialogs/calendar_dialog.h"
#include "dialogs/input_dialog.h"
#include "dialogs/text_input_dialog.h"
#include "screenshot.h"
#include "ui/qt/qt_ui.h"
#include "ui/ui.h"

namespace vandrel::cli {
namespace {

// Options that take no value. ParseCommandLine needs this list so that a flag does not take the
// next argument as its value.
const std::set<std::string> kDialogFlags = {"help", "raw", "clear-on-cancel", "password", "centre", "big-text"};

void PrintHelp(std::ostream& out) {
    out << "Usage: vandrel dialog input|text|calendar [OPTIONS]\n"
           "\n"
           "Opens one of the touch dialogs of the tills, with the arguments of its call, and\n"
           "prints what it gives back. Needs a display.\n"
           "\n"
           "vandrel dialog input [--caption TEXT] [--fields FIELDS] [--raw]\n"
           "  --fields        the fields, separated by \";\", each LABEL|TYPE|SIZE|INITIAL; types:\n"
           "                  C check box, A letters, N digits, L hidden, D masked date, Q date,\n"
           "                  R date always, T time, H time hh:mm, any other plain text\n"
           "                  (default: the sales export's \"From date|R|10|;Until date|R|10|\")\n"
           "  Prints each value on a line (--raw: the result text itself, each value followed by\n"
           "  the character 2); exit code 1 when cancelled.\n"
           "\n"
           "vandrel dialog text [--caption TEXT] [--value TEXT] [--max-length N] [--choices \"A;B;\"]\n"
           "                    [--keyed-choices \"KEY:TEXT;KEY:TEXT;\"] [--label TEXT] [--clear-on-cancel]\n"
           "                    [--password] [--centre] [--big-text] [--auto-close MS] [--raw]\n"
           "  The arguments of the text input call in its order (in --keyed-choices \":\" stands\n"
           "  for the character 2 between key and shown text). Prints the result (a keyed choice as\n"
           "  TEXT:KEY; --raw: with the character 2).\n"
           "\n"
           "vandrel dialog calendar [--date DATE]\n"
           "  Starts at DATE (any form a date entry takes; default today). Prints the picked date\n"
           "  and its week, e.g. \"2025-06-21 week 25\"; exit code 1 when closed without OK.\n"
           "\n"
           "Every dialog also takes --click BUTTON (presses the button of that name once the\n"
           "dialog is up, e.g. bu_OK) and --screenshot PNG (photographs the dialog, after the\n"
           "click, and cancels it).\n";
}

// A given option is converted by LibraryText. A missing one returns the fallback as it stands,
// unconverted.
std::string Text(const CommandLine& line, const std::string& option, const std::string& fallback = "") {
    const auto value = line.Value(option);
    return value ? LibraryText(option, *value) : fallback;
}

// A missing option gives 0. So --max-length and --auto-close reach TextInputDialog as 0 when left
// out.
int Int(const CommandLine& line, const std::string& option) {
    const auto value = line.Value(option);
    return value ? ParseInt32(option, *value) : 0;
}

// "a|b|c;d|e|f" with the separators of a field specification.
std::string FieldSpecification(std::string fields) {
    // "From date|R|10|;Until date|R|10|" keeps its letters, with each "|" changed to
    // kAttributeSeparator and each ";" to kFieldSeparator. A label therefore cannot contain either
    // character.
    for (char& c : fields) {
        if (c == '|') c = ui::kAttributeSeparator;
        else if (c == ';') c = ui::kFieldSeparator;
    }
    return fields;
}

// Without raw, each field separator becomes a newline, and a final newline is added only when
// missing. So a result of A, separator, B, separator prints as the two lines "A" and "B". With
// raw, the text is printed unchanged, only converted to UTF-8.
void PrintResult(const std::string& result, bool raw) {
    std::string shown = result;
    if (!raw) {
        ReplaceText(std::string(1, ui::kFieldSeparator), shown, "\n", true);
        if (!shown.empty() && shown.back() != '\n') shown += '\n';
    }
    std::cout << Cp1252ToUtf8(shown);
}

// An empty result is taken to mean the dialog was cancelled.
int RunInput(const CommandLine& line) {
    const std::string fields = Text(line, "fields", "From date|R|10|;Until date|R|10|");
    const std::string result = dialogs::InputDialog(Text(line, "caption", "Input"), FieldSpecification(fields));
    if (result.empty()) {
        std::cerr << "vandrel dialog input: cancelled\n";
        return 1;
    }
    PrintResult(result, line.Has("raw"));
    return 0;
}

int RunText(const CommandLine& line) {
    // The user writes ":" between key and text, and the dialog wants character 2 there. So
    // "K1:Apple;" reaches it as K1, character 2, "Apple;". Every colon is replaced, so a shown
    // text cannot hold one.
    std::string keyed = Text(line, "keyed-choices");
    ReplaceText(":", keyed, std::string(1, '\x02'), true);
    // Starts as --value, is handed to the dialog, and is printed after the call as its result.
    std::string value = Text(line, "value");
    dialogs::TextInputDialog(Text(line, "caption", "Text"), value, Int(line, "max-length"), Text(line, "choices"),
                             keyed, Text(line, "label", "Text"), line.Has("clear-on-cancel"), line.Has("password"),
                             line.Has("centre"), line.Has("big-text"), Int(line, "auto-close"));
    // A character 2 in the result is printed as ":". With raw, it stays as it is and no newline
    // follows.
    if (!line.Has("raw")) ReplaceText(std::string(1, '\x02'), value, ":", true);
    std::cout << Cp1252ToUtf8(value) << (line.Has("raw") ? "" : "\n");
    return 0;
}

int RunCalendar(const CommandLine& line) {
    double start = Today();
    if (const auto date = line.Value("date")) start = CheckDate(LibraryText("date", *date));  // checked before
    dialogs::CalendarResult result;
    // false means the dialog was closed without OK.
    if (!dialogs::CalendarDialog(result, start)) {
        std::cerr << "vandrel dialog calendar: closed without a date\n";
        return 1;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d week %d", result.year, result.month, result.day, result.week);
    std::cout << text << '\n';
    return 0;
}

}  // namespace

int RunDialogCommand(const std::vector<std::string>& args) {
    const CommandLine line = ParseCommandLine(args, kDialogFlags);
    // With no dialog word, the help goes to stderr with exit code 2. With --help, it goes to
    // stdout with 0, even when a dialog word is given.
    if (line.Has("help") || line.command.empty()) {
        PrintHelp(line.Has("help") ? std::cout : std::cerr);
        return line.Has("help") ? 0 : 2;
    }
    const std::set<std::string> common = {"help", "screenshot", "click", "caption", "raw"};
    // An unknown dialog word gets the empty set, which the next line takes as the sign of a wrong
    // word.
    const std::set<std::string> own = line.command == "input"      ? std::set<std::string>{"fields"}
                                      : line.command == "calendar" ? std::set<std::string>{"date"}
                                      : line.command == "text"
                                          ? std::set<std::string>{"value", "max-length", "choices", "keyed-choices", "label",
                                                                  "clear-on-cancel", "password", "centre", "big-text", "auto-close"}
                                          : std::set<std::string>{};
    if (own.empty()) throw UsageError("dialog \"" + line.command + "\" is none of input, text, calendar (see: vandrel dialog --help)");
    // line.order holds the options as given, so the first one that does not belong is the one
    // reported.
    for (const std::string& name : line.order)
        if (!common.count(name) && !own.count(name))
            throw UsageError("unknown option --" + name + " for dialog " + line.command + " (see: vandrel dialog --help)");

    // Checked here, before the display test, so a bad date is a usage error even on a machine
    // without a display.
    if (const auto date = line.Value("date")) {
        try {
            CheckDate(LibraryText("date", *date));
        } catch (const InputError&) {
            throw UsageError("--date takes a date such as 2025-06-21, not \"" + *date + "\"");
        }
    }
    if (!ui::DisplayAvailable()) {
        std::cerr << "vandrel dialog: no display to show the dialog on (set DISPLAY to a running X server, or run it under xvfb-run)\n";
        return 1;
    }
    // The UI choice is set before CurrentUi, and both come before ActOnNextWindow and the dialog
    // call.
    ui::SetUiChoice(ui::UiChoice::Windows);
    ui::CurrentUi();  // the windows' application object
    if (line.Has("screenshot") || line.Has("click")) {
        std::vector<std::string> clicks;
        if (const auto click = line.Value("click")) clicks.push_back(*click);
        // The options map keeps a single value per name, so at most one click is passed however
        // often --click is given.
        ActOnNextWindow(clicks, line.Value("screenshot").value_or(""));
    }
    if (line.command == "input") return RunInput(line);
    if (line.command == "text") return RunText(line);
    // Only calendar remains here, because any other word left own empty and was refused above.
    return RunCalendar(line);
}

}  // namespace vandrel::cli
