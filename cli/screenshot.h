#pragma once
// Pictures of the library's windows for the documentation (scripts/screenshots.sh): the next
// modal window is photographed once it is up, with the windows it opened over it, and then
// closed as a cancel would.
#include <string>
#include <vector>

namespace vandrel::cli {

// Arms the picture before the call that opens the window. `clicks` names buttons (object
// names) to press first, e.g. the one that opens a pop-up keyboard. The picture is a PNG of
// the screen area the visible windows cover, title bars included.
void ScreenshotNextWindow(const std::string& path, const std::vector<std::string>& clicks);

}  // namespace vandrel::cli
