// The real program started as its own process from a copy of the build
// output, the way a player starts it.
#pragma once

#include <windows.h>

#include <string>

#include "common/non_copyable.h"

namespace testing_support {

class RunningProgram : NonCopyable {
public:
    RunningProgram() = default;
    // Ends the process if it is still running.
    ~RunningProgram();

    // Copies the program into `folder` and starts it from another working
    // folder, as a shortcut might. True once its main window is visible.
    bool start(const std::string& folder);
    // The exit code, or 12345 when the process has not ended in 15 s.
    DWORD waitExit();

    HWND window() const { return window_; }
    // The text of a control of the main window, read from this process.
    std::string controlText(int id) const;

private:
    HWND findWindow() const;

    PROCESS_INFORMATION pi_ = {};
    HWND window_ = nullptr;
};

}  // namespace testing_support
