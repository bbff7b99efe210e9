/*
 * Keeps the program's windows in one function-local static vector: each is appended when made and
 * removed when destroyed, and removing the last posts WM_QUIT.
 */
#include "ui/program_windows.h"

#include <algorithm>

namespace ui {

namespace {
std::vector<HWND>& list()
{
    static std::vector<HWND> windows;
    return windows;
}
}  // namespace

void addProgramWindow(HWND hwnd) { list().push_back(hwnd); }

void removeProgramWindow(HWND hwnd)
{
    auto& windows = list();
    auto it = std::find(windows.begin(), windows.end(), hwnd);
    // A window that was never added is ignored, so it cannot end the message loop.
    if (it == windows.end()) return;
    windows.erase(it);
    if (windows.empty()) PostQuitMessage(0);
}

const std::vector<HWND>& programWindows() { return list(); }

}  // namespace ui
