// What the shell hands a window when files are dropped on it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

// A real HDROP: a DROPFILES header and the ANSI paths, each ended by a NUL,
// then one more NUL. The window that gets it in WM_DROPFILES frees it.
HDROP makeDrop(const std::vector<std::string>& paths, POINT point = {40, 40});

}  // namespace testing_support
