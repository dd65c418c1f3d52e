#include "common/placement.h"

namespace vandrel {

bool FindLargestMonitor(const std::vector<ScreenRect>& monitors, int& left, int& top) {
    int bestWidth = 0, bestHeight = 0;
    bool tie = false, found = false;
    for (const ScreenRect& m : monitors) {
        if (m.width == 0) continue;
        if (m.width > bestWidth && m.height > bestHeight) {
            bestWidth = m.width;
            bestHeight = m.height;
            left = m.left;
            top = m.top;
            found = true;
        } else if (m.width == bestWidth && m.height == bestHeight) {
            tie = true;
        }
    }
    return found && !tie;
}

bool CentreOnMonitor(const std::vector<ScreenRect>& monitors, ScreenRect& window) {
    const int x = window.left, y = window.top;
    const ScreenRect* chosen = nullptr;
    // Visiting order alone would put a window on the first monitor right of its edge even
    // when the edge lies on a monitor further on in the list (one left of the primary).
    for (const ScreenRect& m : monitors)
        if (!chosen && m.left <= x && x < m.Right() && m.top <= y && y < m.Bottom()) chosen = &m;
    for (const ScreenRect& m : monitors)
        if (!chosen && m.left <= x && x < m.Right()) chosen = &m;
    for (const ScreenRect& m : monitors)
        if (!chosen && m.Right() > x) chosen = &m;
    if (!chosen) return false;
    window.left = chosen->left + (chosen->width / 2 - window.width / 2);
    window.top = chosen->top + (chosen->height / 2 - window.height / 2);
    return true;
}

bool PlaceWindow(const std::vector<ScreenRect>& monitors, ScreenRect& window, int left, int top) {
    if (left < 0 || top < 0) {
        if (!FindLargestMonitor(monitors, left, top)) return false;
    }
    window.left = left;
    window.top = top;
    CentreOnMonitor(monitors, window);
    return true;
}

}  // namespace vandrel
