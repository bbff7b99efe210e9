// The two folders the window works with. The window owns their texts: its
// edit boxes show them, its commands read them, and typing or choosing a
// folder changes them (ui/commands/folder_settings.*, which also keeps
// them between runs).
#pragma once

#include <string>

namespace ui {

// The game folder and the map library folder in use; empty for none.
extern std::string gameDir;
extern std::string mapDir;

}  // namespace ui
