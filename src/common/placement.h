#pragma once
// Where windows go on the monitors: pure rules on monitor rectangles in the platform's
// virtual-screen coordinates, visited in the platform's order (the primary monitor need not
// come first). The window system adapters (ui/qt/placement.h) feed them the real monitors.
#include <vector>

namespace vandrel {

struct ScreenRect {
    int left = 0, top = 0, width = 0, height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool operator==(const ScreenRect&) const = default;
};

// The single largest monitor: a monitor becomes the best when both its width and height
// exceed the best so far; one equal to the best in both marks a tie, which stays. False when
// there is a tie (or no monitor), else true with the best monitor's left and top.
bool FindLargestMonitor(const std::vector<ScreenRect>& monitors, int& left, int& top);

// Centres the window on the monitor of its left edge (the monitor holding its top-left
// corner, else one spanning its left edge, else the first lying right of it); div rounds
// toward zero. False, window unchanged, when no monitor qualifies.
bool CentreOnMonitor(const std::vector<ScreenRect>& monitors, ScreenRect& window);

// A negative left or top asks for the largest monitor: without a single largest one the
// window stays where it is (false); otherwise the window goes to the given position, or to
// the largest monitor's corner, and is centred on that monitor. True when it was placed.
bool PlaceWindow(const std::vector<ScreenRect>& monitors, ScreenRect& window, int left, int top);

}  // namespace vandrel
