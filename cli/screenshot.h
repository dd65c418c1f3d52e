#pragma once
// Acting on the library's next window from the command line: pressing its buttons (for
// tests and scripts), and pictures for the documentation (scripts/screenshots.sh).
#include <string>
#include <vector>

namespace vandrel::cli {

// Armed before the call that opens a modal window: once it is up, the buttons named in
// `clicks` (object names) are pressed; then, when `picturePath` is given, the screen area
// the visible windows cover is saved there as a PNG (title bars included) and the window is
// closed as a cancel would.
void ActOnNextWindow(const std::vector<std::string>& clicks, const std::string& picturePath);

}  // namespace vandrel::cli
