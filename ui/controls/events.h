// Which event of which control runs which handler. The table starts out
// wired to the program's commands; a handler slot may be replaced (tests
// record events this way). Events are raised only while the program is not
// ending.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ui {

struct MainWindowEvents {
    void (*created)();
    void (*gameDirTextChanged)();
    void (*mapDirTextChanged)();
    void (*listRightButtonPressed)(POINT clientPos, UINT keys);
    // The context-menu key or Shift+F10 in the list.
    void (*listMenuKeyPressed)();
    // F5 and Delete in the list: the same as "刷新" and the delete button.
    void (*listRefreshKeyPressed)();
    void (*listDeleteKeyPressed)();
    void (*refreshSelected)();
    void (*uninstallSelected)();
    void (*restoreAllSelected)();
    // A map chosen in the sub-menu of loaded maps, by its name.
    void (*loadedMapChosen)(const std::string& name);
    // The sub-menu "方案": save the loaded maps as a set, switch to a set,
    // delete a set (by its name).
    void (*saveSetSelected)();
    void (*setChosen)(const std::string& name);
    void (*setDeleteChosen)(const std::string& name);
    void (*loadClicked)();
    void (*deleteClicked)();
    void (*listDoubleClicked)();
    void (*chooseGameDirClicked)();
    void (*chooseMapDirClicked)();
    void (*exitClicked)();
    void (*helpClicked)();
    // The paths of what was dropped on the window, in the order given.
    void (*filesDropped)(const std::vector<std::string>& paths);
};

// The table. It starts out as the program's own wiring
// (ui/window/program_events.h), which knows every command; the controls
// below it only raise events.
MainWindowEvents& events();

// False once the ending has begun: from then on no event handler of the
// program may run.
bool handlersEnabled();
// Stops event delivery for good. Called as soon as the main window starts
// being torn down, so events raised by dying controls are dropped, and by
// the ending sequence.
void stopHandlers();

template <typename... Params, typename... Args>
void raise(void (*handler)(Params...), Args&&... args)
{
    if (handler && handlersEnabled()) handler(static_cast<Args&&>(args)...);
}

}  // namespace ui
