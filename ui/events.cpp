#include "ui/events.h"

#include "app/settings.h"
#include "ui/help.h"
#include "ui/list_menu.h"
#include "ui/map_commands.h"
#include "ui/record_commands.h"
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
    e.uninstallSelected = uninstallSelectedMap;
    e.restoreAllSelected = restoreAllOriginals;
    e.loadClicked = loadSelectedMap;
    e.deleteClicked = deleteSelectedMap;
    e.listDoubleClicked = openSelectedMapFolder;
    e.chooseGameDirClicked = chooseGameDir;
    e.chooseMapDirClicked = chooseMapDir;
    e.exitClicked = exitProgram;
    e.helpClicked = showHelp;
    return e;
}

MainWindowEvents& events()
{
    static MainWindowEvents table = programEvents();
    return table;
}

}  // namespace ui
