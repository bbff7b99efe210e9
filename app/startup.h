// The program's entry sequence.
#pragma once

#include <windows.h>

namespace app {

using CreateWindowFn = HWND (*)();

// Start-up in its fixed order, the message loop, then the ending sequence.
// Returns only when the main window cannot be created: -1, after telling
// the user. Otherwise the process ends inside with exit code 0.
int run(CreateWindowFn createWindow = nullptr);

// The steps before the window: OLE, current directory, the skin object,
// the exit clean-up, GDI+, the time frame dimension, common controls and
// the loading-dialog class.
void prepareProcess();

// Parses GDI+'s time frame-dimension text into frameDimensionTime (zero if
// parsing fails).
void prepareFrameDimensionTime();

// Releases the process-wide state. Installed as the exit clean-up.
void exitCleanup();

// Retrieves, pre-translates, translates and dispatches until WM_QUIT.
void runMessageLoop();

}  // namespace app
