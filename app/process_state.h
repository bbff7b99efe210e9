// Process-wide state. Created during start-up, touched only by the
// user-interface thread, released by the exit clean-up.
#pragma once

#include <windows.h>

#include <string>

namespace skin { class PngControl; }

namespace app {

// The executable's folder without a trailing backslash; also the current
// directory for the whole run.
extern std::string exeDir;
// The game folder and the map library folder as last restored, typed or
// chosen. Empty means "no folder".
extern std::string gameDir;
extern std::string mapDir;
// The one skinned-control object through which the main window binds its
// buttons. Owned here: created at start-up, deleted by the exit clean-up.
extern skin::PngControl* buttonSkin;
extern ULONG_PTR gdiplusToken;
// GDI+'s time frame dimension, parsed from its text at start-up.
extern GUID frameDimensionTime;

}  // namespace app
