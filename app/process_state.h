// Process-wide state. Created during start-up, touched only by the
// user-interface thread, released by the exit clean-up.
#pragma once

#include <windows.h>

#include <string>


namespace app {

// The executable's folder without a trailing backslash; also the current
// directory for the whole run.
extern std::string exeDir;
extern ULONG_PTR gdiplusToken;
// GDI+'s time frame dimension, parsed from its text at start-up.
extern GUID frameDimensionTime;

}  // namespace app
