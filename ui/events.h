// Which event of which control runs which handler. The table starts out
// wired to the program's commands; a handler slot may be replaced (tests
// record events this way). Events are raised only while the program is not
// ending.
#pragma once

#include <windows.h>

#include "app/ending.h"

namespace ui {

struct MainWindowEvents {
    void (*created)();
    void (*gameDirTextChanged)();
    void (*mapDirTextChanged)();
    void (*listRightButtonPressed)(POINT clientPos, UINT keys);
    void (*refreshSelected)();
    void (*uninstallSelected)();
    void (*restoreAllSelected)();
    void (*loadClicked)();
    void (*deleteClicked)();
    void (*listDoubleClicked)();
    void (*chooseGameDirClicked)();
    void (*chooseMapDirClicked)();
    void (*exitClicked)();
    void (*helpClicked)();
};

MainWindowEvents& events();

// The program's own wiring, as events() starts out.
MainWindowEvents programEvents();

template <typename... Args>
void raise(void (*handler)(Args...), Args... args)
{
    if (handler && app::handlersEnabled()) handler(args...);
}

}  // namespace ui
