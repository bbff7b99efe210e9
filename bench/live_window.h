// The program's real main window inside the benchmark process.
#pragma once

#include <windows.h>

namespace bench {

// Prepares the process as the program's start-up does, moves the program
// folder to a scratch folder (so the settings file is written there, not
// beside the benchmark), creates and shows the main window and pumps until
// its image buttons have painted. Null, said on stderr, when the window
// could not be made.
HWND openLiveWindow();

// Closes the window and removes the scratch folder.
void closeLiveWindow();

}  // namespace bench
