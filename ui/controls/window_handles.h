// The main window and its controls as the rest of the program reaches
// them. The window (ui/window/main_window.*) makes them and hands them
// over here as it goes up, and takes them back as it goes; everything
// below the window finds them here without knowing how it is made.
#pragma once

#include <windows.h>

#include "ui/controls/window_layout.h"

namespace ui {

// The window while it exists (null before creation and after destruction).
HWND mainWindow();
HWND control(Role role);
// The role of one of the window's controls; false for any other window.
bool roleOf(HWND hwnd, Role* role);

// The hidden top-level menu "刷新1" whose items make the list's pop-up menu.
HMENU listMenu();

// For the window alone: what it made, and null again as it goes. The
// handles stay the window's; nothing here destroys them.
void setMainWindow(HWND window, HMENU listMenu);
void setControl(Role role, HWND control);
void forgetMainWindow();

}  // namespace ui
