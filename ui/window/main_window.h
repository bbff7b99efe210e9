// MapManagerWindow: the program's only window. Borderless, 311 x 274,
// centred, background picture stretched over it, eleven controls.
#pragma once

#include <windows.h>

#include "ui/controls/window_handles.h"

namespace ui {

// The left or top edge that centres a window of `size` on a screen of
// `screen` pixels, truncated toward zero (so -5, not -6, for 300 and 311).
int centredOrigin(int screen, int size);

// Run as administrator, a window gets no drop from a program running
// without (a normal Explorer): the system filters the messages a drop is
// made of unless the window lets them through. Lets them through to
// `hwnd`; the number of messages let through, 0 where the system has no
// such filter per window.
int letDropsThrough(HWND hwnd);

// Creates the window hidden, creates its controls, raises its created
// event, then shows it. Returns the window, or null when it could not be
// created. The window owns its controls, menu, brushes and background.
HWND createMapManagerWindow();

LRESULT CALLBACK mainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace ui
