// The map list's context menu: "刷新", which re-reads the library, then the
// install record's items (see record_commands.h).
#pragma once

#include <windows.h>

namespace ui {

// Handler of the list's right-button event. Pops the menu up to the left of
// the cursor; a chosen item arrives later as the window's command. The
// position and keys of the press are not needed.
void showListMenu(POINT clientPos, UINT keys);

}  // namespace ui
