#pragma once
// Paths and processes. The platform's directory separator is '/'.
#include <string>
#include <string_view>

namespace vandrel {

// The path with a directory separator appended unless it already ends in one (the empty
// text stays empty). The name is the host's own.
std::string WithTrailingBackslash(std::string_view path);

// The directory of the running host program, with trailing separator. Tests and the host
// program may point it elsewhere with SetProgramPath.
std::string ProgramPath();
void SetProgramPath(std::string directory);

// Starts a program in a new process; with wait, waits and returns true only for exit code 0.
// Without wait, true when the process was started.
bool RunProgram(const std::string& commandLine, bool quote, bool wait);

// Opens a document with the desktop's opener; the result is ignored.
void ShellOpen(const std::string& path);

}  // namespace vandrel
