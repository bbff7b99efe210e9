// The program's list of open top-level windows. When the last one is
// destroyed the message loop is told to end.
#pragma once

#include <windows.h>

#include <vector>

namespace ui {

void addProgramWindow(HWND hwnd);
// Removes the window; posts WM_QUIT (exit code 0) when none is left.
void removeProgramWindow(HWND hwnd);
const std::vector<HWND>& programWindows();

}  // namespace ui
