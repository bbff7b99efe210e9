/*
 * Keeps the program's windows in a function-local list, and removing the last listed one posts
 * WM_QUIT. The guard disables each listed top-level window that still exists and records whether
 * it was enabled. Its destructor gives each window back that state, then restores the foreground
 * window and the active window.
 */
#include "ui/boxes/program_windows_guard.h"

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
    // An unlisted handle changes nothing here, so it can never end the message loop.
    if (it == windows.end()) return;
    windows.erase(it);
    if (windows.empty()) PostQuitMessage(0);
}

const std::vector<HWND>& programWindows() { return list(); }

ProgramWindowsGuard::ProgramWindowsGuard()
{
    active_ = GetActiveWindow();
    if (!IsWindow(active_)) active_ = nullptr;
    foreground_ = GetForegroundWindow();
    // Only top-level windows: a child follows its parent.
    for (HWND hwnd : programWindows()) {
        if (!IsWindow(hwnd) || GetParent(hwnd)) continue;
        disabled_.push_back({hwnd, IsWindowEnabled(hwnd) != FALSE});
        EnableWindow(hwnd, FALSE);
    }
}

ProgramWindowsGuard::~ProgramWindowsGuard()
{
    for (const Disabled& d : disabled_) EnableWindow(d.hwnd, d.wasEnabled ? TRUE : FALSE);
    if (IsWindow(foreground_)) SetForegroundWindow(foreground_);
    if (IsWindow(active_)) SetActiveWindow(active_);
}

}  // namespace ui
