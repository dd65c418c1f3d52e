#pragma once
// vandrel dialog input|text|calendar [OPTIONS]: opens one of the touch dialogs for a person
// to try, with the arguments of its call, and prints what it gives back.
#include <string>
#include <vector>

namespace vandrel::cli {

// The arguments are those after the word "dialog". Returns the process exit code: 0 done,
// 1 cancelled or no display, 2 wrong usage.
int RunDialogCommand(const std::vector<std::string>& args);

}  // namespace vandrel::cli
