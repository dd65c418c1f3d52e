#pragma once
// Paths and processes. The platform's directory separator is '/'.
#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

// The path with a directory separator appended unless it already ends in one (the empty
// text stays empty). The name is the host's own.
std::string WithTrailingBackslash(std::string_view path);

// A path text of the library (Windows-1252) as the file system names it (UTF-8), for
// opening, creating and testing files; and the reverse for paths the system hands us.
std::string NativePath(std::string_view path);
std::string LibraryPath(std::string_view nativePath);

// The directory of the running host program, with trailing separator. Tests and the host
// program may point it elsewhere with SetProgramPath.
std::string ProgramPath();
void SetProgramPath(std::string directory);

// Starts `program` with `arguments` in a new process: the command line is the program, a
// blank and the arguments, the program in double quotes first when `quote` is set and it
// holds a blank. The line is split into words as the host's platform splits command lines
// (blanks separate, double quotes group, backslashes escape a quote) and run without a
// shell, so nothing in it is interpreted. Without wait: true when the process started. With
// wait: waits without time limit and gives true only for exit code 0.
bool RunProgram(const std::string& program, const std::string& arguments, bool quote, bool wait);

// The same with no arguments: `commandLine` is the program (with quote set, a path with
// blanks is one word; without, the text is split into words like any command line).
bool RunProgram(const std::string& commandLine, bool quote, bool wait);

// The words of a command line, by the rules above.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Opens a document or program with the desktop's opener (xdg-open); the result is ignored.
void ShellOpen(const std::string& path);

}  // namespace vandrel
