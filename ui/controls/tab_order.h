// Keyboard focus order among the main window's controls. All controls share
// tab index 0, and among equal indices the later control in the window
// definition comes first, so the order is the definition reversed.
#pragma once

#include <windows.h>

#include <vector>

namespace ui {

// The visible, enabled tab stops in tab order.
std::vector<HWND> tabOrder();
HWND firstTabStop();
// The stop after (or before) `from`, wrapping around. A window that is not
// a stop gives the first stop (or the last, going backwards).
HWND nextTabStop(HWND from, bool backwards);

}  // namespace ui
