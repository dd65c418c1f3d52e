#pragma once
// Window placement and Enter-as-Tab for the library's Qt windows. The monitors are those Qt
// reports, in Qt's order; the rules themselves live in common/placement.h.
#include <vector>

#include "common/placement.h"

class QWidget;

namespace vandrel::ui {

// The monitors' rectangles in virtual-screen coordinates, in Qt's order (empty without a
// GUI application).
std::vector<ScreenRect> MonitorRects();

// Key handler of data-entry windows. Any key but Enter (Return or the keypad's Enter) is
// left alone. On a table whose selection is not whole rows Enter becomes Tab (the next
// cell); on other item views it stays Enter. Elsewhere the focus moves to the next control
// once the key has been handled (posted), and the key is consumed (0) unless the focused
// control is a combo box.
void EnterAsTab(QWidget* window, int& key);

// Makes Enter behave as above in `window` and its children: installs a filter that calls
// EnterAsTab for every Enter key press and acts on the result.
void InstallEnterAsTab(QWidget* window);

// Centres the window on the monitor of its left edge; not moved when no monitor qualifies.
void CentreOnMonitor(QWidget* window);

// The single largest monitor's left and top; false when there is no single largest one.
bool FindLargestMonitor(int& left, int& top);

// No window: nothing. A negative left or top: on the largest monitor, centred (or left where
// it is when there is no single largest one). Otherwise moved to left and top and centred on
// the monitor of that position.
void PlaceWindow(QWidget* window, int left, int top);

}  // namespace vandrel::ui
