// The map list's context menu: "刷新", which re-reads the library, then the
// install record's items (see record_commands.h), then the sets' sub-menu
// "方案" (set_commands.h).
#pragma once

#include <windows.h>

#include <string>

namespace ui {

// Handler of the list's right-button event. Pops the menu up to the left of
// the cursor; a chosen item arrives later as the window's command. The
// position and keys of the press are not needed.
void showListMenu(POINT clientPos, UINT keys);

// The same menu for the keyboard (the context-menu key, Shift+F10): below
// the selected entry, or at the list's top when none is selected.
void showListMenuAtSelection();

// The loaded map that a command of the last menu's sub-menu "已载入（N）"
// names; false for any other command.
bool loadedMapOfCommand(int command, std::string* name);

// The set that a command of the last menu's sub-menu "方案" names, and
// whether it is one of "删除方案…"; false for any other command.
bool setOfCommand(int command, std::string* name, bool* deleting);

}  // namespace ui
