/*
 * Disables every live top-level program window while the guard lives, remembering whether each was
 * enabled, then restores each one's earlier state and re-activates the foreground and active
 * windows captured when the guard was made.
 */
#include "ui/program_windows_guard.h"

#include "ui/program_windows.h"

namespace ui {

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
