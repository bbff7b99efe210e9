// The system's own words for a Windows error, for the program's boxes.
#pragma once

#include <windows.h>

#include <string>

namespace text {

// FormatMessageA's text for `error` without the line break it ends with,
// or "错误代码 N" when the system has none.
std::string systemReason(DWORD error);

}  // namespace text
