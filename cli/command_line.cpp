/*
 * Turns the words after a command into a CommandLine: at most one positional word, options given
 * as "--name value" or "--name=value", and flags that take no value. It also holds the converters
 * the commands use for option values: whole numbers, one-character separators and texts that must
 * fit Windows-1252. Each failure raises UsageError naming the option.
 */
#include "command_line.h"

#include <charconv>
#include <climits>

#include "common/codec.h"

namespace vandrel::cli {

// An absent option gives nullopt and a flag gives an empty string, so Has-style tests must not
// rely on the value.
std::optional<std::string> CommandLine::Value(const std::string& name) const {
    const auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    return it->second;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::set<std::string>& flags) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "-h" is the only short form; it bypasses the twice-given check below.
        if (arg == "-h") {
            line.options["help"] = "";
            line.order.push_back("help");
            continue;
        }
        // The first word not starting with '-' becomes the command; a second such word, a bare
        // "--" or any single-dash word is rejected.
        if (arg.rfind("--", 0) != 0 || arg == "--") {
            if (line.command.empty() && !arg.empty() && arg[0] != '-') {
                line.command = arg;
                continue;
            }
            throw UsageError("unexpected argument \"" + arg + "\"");
        }
        std::string name = arg.substr(2);
        std::optional<std::string> value;
        // The split is at the first '=': "--db=odbc:A=B" gives name "db" and value "odbc:A=B".
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.erase(eq);
        }
        if (flags.count(name)) {
            if (value) throw UsageError("option --" + name + " takes no value");
            value = "";
        } else if (!value) {
            if (i + 1 >= args.size()) throw UsageError("option --" + name + " needs a value");
            // The next word is taken whatever it is: "--db --help" sets db to "--help".
            value = args[++i];
        }
        if (line.options.count(name)) throw UsageError("option --" + name + " is given twice");
        line.options[name] = *value;
        line.order.push_back(name);
    }
    return line;
}

int ParseInt32(const std::string& option, const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars rejects a leading '+' or space; "12x" stops early (ptr != end) and values beyond
    // int give out_of_range.
    if (text.empty() || ec != std::errc() || ptr != end)
        throw UsageError("--" + option + " takes a whole number, not \"" + text + "\"");
    return value;
}

char ParseSeparator(const std::string& option, const std::string& text) {
    const std::string ansi = Utf8ToCp1252(text);
    // A '?' that the input did not hold marks a character the conversion could not map; "é"
    // becomes one Windows-1252 byte and is accepted.
    if (ansi.size() != 1 || !IsValidUtf8(text) || (ansi == "?" && text != "?"))
        throw UsageError("--" + option + " takes one character, not \"" + text + "\"");
    return ansi[0];
}

std::string LibraryText(const std::string& option, const std::string& utf8) {
    std::string ansi = Utf8ToCp1252(utf8);
    // The round trip must give back the same text, so any character the conversion changes is
    // refused.
    if (Cp1252ToUtf8(ansi) != utf8)
        throw UsageError("--" + option + " \"" + utf8 +
                         "\" holds characters outside Windows-1252, the character set of the library's texts");
    return ansi;
}

}  // namespace vandrel::cli
