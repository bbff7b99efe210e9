#include "ui/events.h"

#include "app/settings.h"
#include "ui/list_menu.h"
#include "ui/window_created.h"

namespace ui {

MainWindowEvents programEvents()
{
    MainWindowEvents e = {};
    e.created = onWindowCreated;
    e.gameDirTextChanged = app::saveGameDirSetting;
    e.mapDirTextChanged = app::saveMapDirSetting;
    e.listRightButtonPressed = showListMenu;
    e.refreshSelected = onRefreshSelected;
    return e;
}

MainWindowEvents& events()
{
    static MainWindowEvents table = programEvents();
    return table;
}

}  // namespace ui
