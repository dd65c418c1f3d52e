// vandrel: runs the library's exports and windows from the command line, the way the Sorvik
// host calls them: one command per entry point, its arguments as named options.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "check_db_command.h"
#include "command_line.h"
#include "dialog_command.h"
#include "common/codec.h"
#include "common/dates.h"
#include "common/errors.h"
#include "entry_commands.h"
#include "vandrel/vandrel.h"

#if __has_include("demo_db_command.h")
#include "demo_db_command.h"
// Defined only when the demo-db command's header is found; Run then hands demo-db to
// RunDemoDbCommand, and otherwise answers that the command is not available and exits with 1.
#define VANDREL_HAVE_DEMO_DB 1
#endif

namespace vandrel::cli {
namespace {

// The fallback for --db; OpenDatabase compares the connection with this exact text to decide
// whether a missing file gets the hint to run vandrel demo-db.
const char* const kDefaultDatabase = "sqlite:demo/shop.db";
const char* const kDefaultHostDirectory = "demo/host";

// Names handed to ParseCommandLine as flags, the options that take no value, like the OptionSpec
// entries whose valueName is empty.
const std::set<std::string> kFlags = {"help", "version", "gui", "no-gui", "schema-strict"};

struct CommonOption {
    const char* name;
    const char* valueName;
    const char* help;
};

// Accepted by every entry command through IsCommonOption and printed under "Options of every
// command"; the defaults named in the help texts match kDefaultDatabase and kDefaultHostDirectory.
const std::vector<CommonOption> kCommonOptions = {
    {"db", "CONNECTION", "database: sqlite:PATH or odbc:<ODBC connection string> (default sqlite:demo/shop.db)"},
    {"host-dir", "DIR", "host directory with tembra.ini and the folder EXPORT (default demo/host)"},
    {"decimal-separator", "C", "decimal separator (default ,)"},
    {"thousand-separator", "C", "thousands separator (default: no-break space)"},
    {"date-format", "PATTERN", "short date format of yyyy, yy, mm, m, dd, d and / (default yyyy/mm/dd)"},
    {"date-separator", "C", "date separator, the / of the date format (default -)"},
    {"time-separator", "C", "time separator (default :)"},
    {"gui", "", "show the library's windows (needs a display)"},
    {"no-gui", "", "progress and messages on stderr, questions on the terminal (the default)"},
    {"help", "", "this help; with a command, the command's help"},
};

// Messages of the library are Windows-1252; the terminal speaks UTF-8. An error is reported
// on one line, so that a driver's multi-line diagnostics stay one line of the log.
std::string ForTerminal(const std::string& ansi) {
    // Converts to UTF-8 first, then drops CR and turns LF into "; ": "a\r\nb\n" becomes "a; b; ",
    // and the trailing trim below leaves "a; b".
    std::string line;
    for (char c : Cp1252ToUtf8(ansi)) {
        if (c == '\r') continue;
        if (c == '\n') {
            line += "; ";
            continue;
        }
        line += c;
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == ';')) line.pop_back();
    return line;
}

// ("from", "DATE") gives "--from DATE"; a flag such as ("gui", "") gives just "--gui".
std::string OptionUsage(const std::string& name, const std::string& valueName) {
    return "--" + name + (valueName.empty() ? "" : " " + valueName);
}

// Pads every usage to the widest one plus two spaces so the help texts line up: with "--db
// CONNECTION" (15 characters) the widest, "--gui" gets 12 spaces.
void PrintOptionTable(std::ostream& out, const std::vector<std::pair<std::string, std::string>>& rows) {
    std::size_t width = 0;
    for (const auto& [usage, help] : rows) width = std::max(width, usage.size());
    for (const auto& [usage, help] : rows)
        out << "  " << usage << std::string(width - usage.size() + 2, ' ') << help << '\n';
}

void PrintCommonOptions(std::ostream& out) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const CommonOption& o : kCommonOptions) rows.emplace_back(OptionUsage(o.name, o.valueName), o.help);
    PrintOptionTable(out, rows);
}

void PrintProgramHelp(std::ostream& out) {
    out << "Usage: vandrel COMMAND [OPTIONS]\n"
           "\n"
           "Runs the exports and windows of the Vandrel library against a shop database, as the\n"
           "Sorvik host does. Each command is one entry point of the library; give it by its\n"
           "entry-point name or by its short name.\n"
           "\n"
           "Commands:\n";
    // The entry commands come from EntryCommands; demo-db, dialog and check-db are added by hand
    // because Run dispatches them before the command line is parsed.
    std::vector<std::pair<std::string, std::string>> rows;
    for (const EntryCommand& c : EntryCommands())
        rows.emplace_back(c.alias.empty() ? c.entryPoint : c.alias + "  (" + c.entryPoint + ")", c.summary);
    rows.emplace_back("demo-db", "create the demo shop database and host directory");
    rows.emplace_back("dialog", "open a touch dialog to try it: input, text or calendar (vandrel dialog --help)");
    rows.emplace_back("check-db", "list the rows the exports cannot see; --fix-dates repairs the dates");
    PrintOptionTable(out, rows);
    out << "\nOptions of every command:\n";
    PrintCommonOptions(out);
    out << "\n"
           "Examples:\n"
           "  vandrel demo-db                 (makes demo/shop.db and demo/host)\n"
           "  vandrel items --definition ARTIKLAR --out items.txt\n"
           "  vandrel sales --definition FORSALJNING --from 2024-01-01 --to 2024-01-31 --out sales.txt\n"
           "  vandrel saft --from 2024-01-01 --to 2024-12-31 --out saft.xml\n"
           "  vandrel saft --help\n"
           "  vandrel --version\n"
           "\n"
           "Texts on the command line are UTF-8. A command that writes a file says so:\n"
           "\"wrote PATH (N bytes)\". On an error it prints the message on stderr and exits with 1\n"
           "(2 for a command line that needs correcting).\n";
}

// host-dir is left out of the usage line since every command also takes it as a common option with
// a default; it still appears in the argument table below.
void PrintCommandHelp(std::ostream& out, const EntryCommand& c) {
    out << "Usage: vandrel " << (c.alias.empty() ? c.entryPoint : c.alias);
    for (const OptionSpec& o : c.options) {
        if (o.name == "host-dir") continue;
        const std::string usage = OptionUsage(o.name, o.valueName);
        out << ' ' << (o.required ? usage : "[" + usage + "]");
    }
    out << " [OPTIONS]\n\n" << c.description << "\n\nEntry point: " << c.entryPoint;
    if (!c.alias.empty()) out << " (command names: " << c.entryPoint << ", " << c.alias << ")";
    out << "\n";
    if (!c.options.empty()) {
        out << "\nArguments, in the entry point's order:\n";
        std::vector<std::pair<std::string, std::string>> rows;
        for (const OptionSpec& o : c.options)
            rows.emplace_back(OptionUsage(o.name, o.valueName), o.help + (o.required ? " (required)" : ""));
        PrintOptionTable(out, rows);
    }
    out << "\nOptions of every command:\n";
    PrintCommonOptions(out);
}

bool IsCommonOption(const std::string& name) {
    if (name == "version") return true;
    for (const CommonOption& o : kCommonOptions)
        if (name == o.name) return true;
    return false;
}

// Every given option must be common or one of the command's, and each value except --db goes
// through LibraryText, so a text the library cannot take fails here before anything is opened.
void CheckOptions(const CommandLine& line, const EntryCommand& command) {
    for (const std::string& name : line.order) {
        bool known = IsCommonOption(name);
        for (const OptionSpec& o : command.options) known = known || o.name == name;
        if (!known)
            throw UsageError("unknown option --" + name + " for " + line.command + " (see: vandrel " +
                             line.command + " --help)");
        // The connection string goes to the driver as UTF-8; every other text to the library.
        if (name != "db") LibraryText(name, *line.Value(name));
    }
    // A missing required option is a usage error; integer options are only parsed to check them,
    // and the parsed value is thrown away.
    for (const OptionSpec& o : command.options) {
        if (o.required && !line.Has(o.name))
            throw UsageError("missing argument --" + o.name + " " + o.valueName + ": " + o.help);
        if (o.integer && line.Has(o.name)) ParseInt32(o.name, *line.Value(o.name));
    }
    // Without a name there is no file to write, nor one to say was written.
    if (!command.outputOption.empty() && line.Has(command.outputOption) && line.Value(command.outputOption)->empty())
        throw UsageError("--" + command.outputOption + " needs the path of the file to write");
}

// Starts from the library's current settings, so only the options given change anything;
// separators are parsed by ParseSeparator.
void ApplyRegionalOptions(const CommandLine& line) {
    VandrelRegionalSettings settings{};
    VandrelGetRegionalSettings(&settings);
    if (auto v = line.Value("decimal-separator")) settings.decimalSeparator = ParseSeparator("decimal-separator", *v);
    if (auto v = line.Value("thousand-separator")) settings.thousandSeparator = ParseSeparator("thousand-separator", *v);
    if (auto v = line.Value("date-separator")) settings.dateSeparator = ParseSeparator("date-separator", *v);
    if (auto v = line.Value("time-separator")) settings.timeSeparator = ParseSeparator("time-separator", *v);
    if (auto v = line.Value("date-format")) {
        const std::string pattern = LibraryText("date-format", *v);
        // Accepts a letter in either case: holds('m') finds "m" or "M".
        auto holds = [&](char letter) {
            return pattern.find(letter) != std::string::npos ||
                   pattern.find(static_cast<char>(letter - 'a' + 'A')) != std::string::npos;
        };
        // Without a year, month and day every date would be written as the same text.
        if (pattern.size() >= sizeof settings.shortDateFormat || !holds('y') || !holds('m') || !holds('d'))
            throw UsageError("--date-format takes a pattern such as yyyy/mm/dd, not \"" + *v + "\"");
        std::snprintf(settings.shortDateFormat, sizeof settings.shortDateFormat, "%s", pattern.c_str());
    }
    // The library judges the settings itself; an error it passes on, such as an empty date
    // pattern, is reported as a command-line error with exit code 2.
    VandrelSetRegionalSettings(&settings);
    if (VandrelLastErrorKind() != VANDREL_ERROR_NONE) throw UsageError(ForTerminal(VandrelLastErrorMessage()));
}

// Opens the session; an SQLite file must already be there (SQLite would create an empty one).
VandrelSession* OpenDatabase(const std::string& connection) {
    // With no colon, substr(0, npos) yields the whole string, so the explicit find check is what
    // rejects it; "sqlite:demo/shop.db" gives the scheme "sqlite".
    const std::string scheme = connection.substr(0, connection.find(':'));
    if (connection.find(':') == std::string::npos || (scheme != "sqlite" && scheme != "odbc"))
        throw UsageError("--db \"" + connection + "\" is not a connection string: give sqlite:PATH or odbc:<ODBC connection string>");
    if (scheme == "sqlite") {
        // 7 is the length of "sqlite:", so "sqlite:demo/shop.db" gives the path "demo/shop.db".
        const std::string path = connection.substr(7);
        std::error_code ec;
        // With an error_code, a path that cannot be examined counts as missing instead of
        // throwing.
        if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
            std::string hint = connection == kDefaultDatabase ? " (create the demo shop with: vandrel demo-db, or give --db)" : "";
            throw std::runtime_error("database file \"" + path + "\" does not exist" + hint);
        }
    }
    VandrelSession* session = VandrelOpenSession(connection.c_str());
    if (!session)
        throw std::runtime_error("cannot open the database \"" + connection + "\": " + ForTerminal(VandrelLastErrorMessage()));
    return session;
}

// The output file before and after the call: an export that ended normally but wrote
// nothing (a question cancelled) has not done what was asked. Success itself is the
// routine's to say (VandrelLastCallFailed), never the file system's.
struct FileStamp {
    // exists stays false when stat fails, which includes the empty path of a command that writes
    // no file.
    bool exists = false;
    ino_t inode = 0;
    timespec modified{};
    off_t size = 0;
};

FileStamp Stamp(const std::string& path) {
    FileStamp s;
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0) {
        s.exists = true;
        s.inode = st.st_ino;
        s.modified = st.st_mtim;
        s.size = st.st_size;
    }
    return s;
}

// The file counts as written when it exists afterwards and is new, or differs in inode (replaced
// by another file), modification time to the nanosecond, or size.
bool Changed(const FileStamp& before, const FileStamp& after) {
    return after.exists && (!before.exists || before.inode != after.inode ||
                            before.modified.tv_sec != after.modified.tv_sec ||
                            before.modified.tv_nsec != after.modified.tv_nsec || before.size != after.size);
}

// VANDREL_ERROR_OTHER and any unknown kind get no prefix.
const char* KindText(int32_t kind) {
    switch (kind) {
        case VANDREL_ERROR_DATABASE: return "database error: ";
        case VANDREL_ERROR_INPUT: return "input error: ";
        case VANDREL_ERROR_FILE: return "file error: ";
        default: return "";
    }
}

// A period bound given on the command line is checked as the export will read it (the
// regional short date format or yyyy-mm-dd), so that a typo is a command-line error before
// anything is opened. An empty bound is left to the export (some ask for it).
void CheckPeriodBounds(const CommandLine& line) {
    // Only --from and --to are checked; an Error from PeriodDateForSql becomes a usage error
    // naming the option.
    for (const char* bound : {"from", "to"}) {
        const auto value = line.Value(bound);
        if (!value || value->empty()) continue;
        try {
            PeriodDateForSql(LibraryText(bound, *value));
        } catch (const Error& e) {
            throw UsageError("--" + std::string(bound) + ": " + ForTerminal(e.what()));
        }
    }
}

int RunEntryCommand(const CommandLine& line, const EntryCommand& command) {
    // Help comes before any check, so --help works even without the required options.
    if (line.Has("help")) {
        PrintCommandHelp(std::cout, command);
        return 0;
    }
    CheckOptions(line, command);
    // Regional options come before CheckPeriodBounds, since the bounds are read with the short
    // date format they may set.
    ApplyRegionalOptions(line);
    CheckPeriodBounds(line);
    // A command that is a window (the service book) uses the display when there is one.
    const bool gui = !line.Has("no-gui") && (line.Has("gui") || command.opensWindows);
    VandrelSetUserInterface(!gui ? VANDREL_UI_CONSOLE : line.Has("gui") ? VANDREL_UI_WINDOWS : VANDREL_UI_AUTOMATIC);

    const std::string hostDirectory = LibraryText("host-dir", line.Value("host-dir").value_or(kDefaultHostDirectory));
    const std::string connection = line.Value("db").value_or(kDefaultDatabase);
    // Empty when the command writes no file; then neither the stamp comparison nor the "wrote"
    // line applies.
    const std::string outputPath = command.outputOption.empty() ? "" : *line.Value(command.outputOption);
    // Replacing the shop database with an export would lose the shop.
    std::error_code sameFileError;
    // equivalent with an error_code returns false when it cannot compare, for instance when the
    // output file does not exist yet, so a new file passes.
    if (!outputPath.empty() && connection.rfind("sqlite:", 0) == 0 &&
        std::filesystem::equivalent(connection.substr(7), outputPath, sameFileError))
        throw UsageError("--" + command.outputOption + " " + outputPath + " is the shop database; give another output file");
    // Opened only after every command-line check, so a usage error never opens a connection.
    VandrelSession* session = OpenDatabase(connection);

    // Taken before the call so that Changed can tell a file this call wrote from one left by an
    // earlier run.
    const FileStamp before = Stamp(outputPath);
    try {
        command.call(session, EntryArguments(line, hostDirectory));
    } catch (...) {
        VandrelCloseSession(session);
        throw;
    }
    VandrelCloseSession(session);

    // An error the library passed on is reported with its kind prefix and exit code 1.
    if (const int32_t kind = VandrelLastErrorKind(); kind != VANDREL_ERROR_NONE) {
        std::cerr << "vandrel " << line.command << ": " << KindText(kind) << ForTerminal(VandrelLastErrorMessage()) << '\n';
        return 1;
    }
    // Failed with no error kind: the routine stopped after showing its own message.
    if (VandrelLastCallFailed()) {
        // The routine has shown its message (on stderr) already.
        std::cerr << "vandrel " << line.command << ": stopped"
                  << (outputPath.empty() ? "" : "; nothing was written to " + outputPath) << '\n';
        return 1;
    }
    if (!outputPath.empty()) {
        const FileStamp after = Stamp(outputPath);
        // The call ended normally and the library reports no failure, yet the file was not
        // touched: also exit code 1.
        if (!Changed(before, after)) {
            std::cerr << "vandrel " << line.command << ": nothing was written to " << outputPath << '\n';
            return 1;
        }
        std::cout << "wrote " << outputPath << " (" << after.size << " bytes)\n";
    }
    return 0;
}

int Run(const std::vector<std::string>& args) {
    // check-db, demo-db and dialog get the rest of the arguments unparsed and read them in their
    // own way; only the entry commands go through ParseCommandLine.
    if (!args.empty() && args[0] == "check-db") return RunCheckDbCommand({args.begin() + 1, args.end()});
#ifdef VANDREL_HAVE_DEMO_DB
    if (!args.empty() && args[0] == "demo-db") return RunDemoDbCommand({args.begin() + 1, args.end()});
#else
    if (!args.empty() && args[0] == "demo-db") {
        std::cerr << "vandrel demo-db: not available in this build\n";
        return 1;
    }
#endif
    if (!args.empty() && args[0] == "dialog") return RunDialogCommand({args.begin() + 1, args.end()});
    const CommandLine line = ParseCommandLine(args, kFlags);
    // With no command, --version and --help exit with 0; anything else prints the program help on
    // stderr and exits with 2.
    if (line.command.empty()) {
        if (line.Has("version")) {
            std::cout << "vandrel " << VandrelVersion() << '\n';
            return 0;
        }
        if (line.Has("help")) {
            PrintProgramHelp(std::cout);
            return 0;
        }
        PrintProgramHelp(std::cerr);
        return 2;
    }
    const EntryCommand* command = FindEntryCommand(line.command);
    // An unknown command is a usage error, so main exits with 2.
    if (!command) throw UsageError("unknown command \"" + line.command + "\" (see: vandrel --help)");
    return RunEntryCommand(line, *command);
}

}  // namespace
}  // namespace vandrel::cli

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // UsageError is caught first, so a command-line mistake exits with 2 and any other
    // std::exception with 1.
    try {
        return vandrel::cli::Run(args);
    } catch (const vandrel::cli::UsageError& e) {
        std::cerr << "vandrel: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "vandrel: " << e.what() << '\n';
        return 1;
    }
}
