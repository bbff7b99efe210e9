// The program's list of open top-level windows, and the guard that keeps
// them out of the way while a shell dialog runs its modal loop on our
// thread.
#pragma once

#include <windows.h>

#include <vector>

#include "common/non_copyable.h"

namespace ui {

void addProgramWindow(HWND hwnd);
// Removes the window; posts WM_QUIT (exit code 0) when none is left, which
// ends the message loop.
void removeProgramWindow(HWND hwnd);
const std::vector<HWND>& programWindows();

// The program's windows are disabled for the guard's lifetime, then their
// enabled state, the foreground window and the active window are given
// back.

class ProgramWindowsGuard : NonCopyable {
public:
    ProgramWindowsGuard();
    ~ProgramWindowsGuard();

    // The window that was active when the guard was taken (null if none):
    // the owner for a shell dialog.
    HWND activeWindow() const { return active_; }

private:
    struct Disabled {
        HWND hwnd;
        bool wasEnabled;
    };
    HWND active_ = nullptr;
    HWND foreground_ = nullptr;
    std::vector<Disabled> disabled_;
};

}  // namespace ui
