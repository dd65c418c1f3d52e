#pragma once
// One command of the host program per entry point of the library.
#include <functional>
#include <string>
#include <vector>

#include "command_line.h"
#include "vandrel/vandrel.h"

namespace vandrel::cli {

struct OptionSpec {
    std::string name;       // without "--"
    std::string valueName;  // shown in the help; empty for a flag
    std::string help;
    bool required = false;
    bool integer = false;   // a 32-bit integer argument
};

// The arguments of one call, already converted to Windows-1252.
class EntryArguments {
public:
    EntryArguments(const CommandLine& line, std::string hostDirectory)
        : line_(line), hostDirectory_(std::move(hostDirectory)) {}
    std::string Text(const std::string& option) const;   // "" when not given
    int Int(const std::string& option) const;             // 0 when not given
    bool Has(const std::string& option) const { return line_.Has(option); }
    const std::string& HostDirectory() const { return hostDirectory_; }

private:
    const CommandLine& line_;
    std::string hostDirectory_;
};

struct EntryCommand {
    std::string entryPoint;   // the entry point's name, also a command name
    std::string alias;        // the readable command name
    std::string summary;
    std::string description;  // a few lines for the command's --help
    std::vector<OptionSpec> options;  // in the entry point's argument order
    std::string outputOption;         // the option naming the file it writes, if any
    std::function<void(VandrelSession*, const EntryArguments&)> call;
    bool opensWindows = false;        // shows its windows on a display unless --no-gui
};

const std::vector<EntryCommand>& EntryCommands();

// The command by entry-point name or alias, or null.
const EntryCommand* FindEntryCommand(const std::string& name);

}  // namespace vandrel::cli
