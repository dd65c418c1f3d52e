#pragma once
// vandrel demo-db [PATH] [--receipts N] [--seed S] [--host-dir DIR] [--force]
#include <string>
#include <vector>

namespace vandrel::cli {

// Creates the demo shop database (and, when asked, the demo host directory). The arguments
// are those after the command word. Returns the process exit code: 0 done, 1 failed,
// 2 wrong usage.
int RunDemoDbCommand(const std::vector<std::string>& args);

}  // namespace vandrel::cli
