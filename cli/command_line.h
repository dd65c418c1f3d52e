#pragma once
// The command line of the host program: a command word and named options, each given as
// "--name value" or "--name=value", or as a bare flag.
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace vandrel::cli {

// A command line the user has to correct (exit code 2).
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    std::string command;                          // empty when none was given
    std::map<std::string, std::string> options;   // name without "--" → value (flags: "")
    std::vector<std::string> order;               // option names as given

    bool Has(const std::string& name) const { return options.count(name) != 0; }
    std::optional<std::string> Value(const std::string& name) const;
};

// Splits the arguments (without the program name). Flags are the options that take no value.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::set<std::string>& flags);

// A whole number for an integer argument of an entry point.
int ParseInt32(const std::string& option, const std::string& text);

// One character (UTF-8 on the command line) for a regional separator, as Windows-1252.
char ParseSeparator(const std::string& option, const std::string& text);

// An option's UTF-8 text as the library's Windows-1252 text. A character the code page has
// no place for would reach the library as "?" (a path would name another file), so such a
// text, or one that is not UTF-8, is refused.
std::string LibraryText(const std::string& option, const std::string& utf8);

}  // namespace vandrel::cli
