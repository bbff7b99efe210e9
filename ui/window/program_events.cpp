/*
 * Builds the table of handlers that the main window's events call, and runs the startup sequence
 * on the created event. events() builds the table from programEvents() on its first call and
 * returns the same object after that, by non-const reference. onWindowCreated stamps a startup
 * step after each of its three calls.
 */
#include "ui/window/program_events.h"

#include "common/startup_steps.h"
#include "ui/boxes/help.h"
#include "ui/commands/folder_settings.h"
#include "ui/commands/list_menu.h"
#include "ui/commands/map_commands.h"
#include "ui/commands/map_drop.h"
#include "ui/commands/record_commands.h"
#include "ui/commands/set_commands.h"
#include "ui/controls/button_skins.h"
#include "ui/list/map_library.h"

namespace ui {

void onWindowCreated()
{
    restoreFolders();
    startup::stamp(startup::Step::settings);
    bindButtonSkins();
    startup::stamp(startup::Step::images);
    refreshMapList();
    startup::stamp(startup::Step::list);
}

MainWindowEvents programEvents()
{
    // Value-initialised, so any slot not set below stays empty.
    MainWindowEvents e = {};
    e.created = onWindowCreated;
    e.gameDirTextChanged = saveGameDirSetting;
    e.mapDirTextChanged = saveMapDirSetting;
    e.listRightButtonPressed = showListMenu;
    e.listMenuKeyPressed = showListMenuAtSelection;
    // The refresh key and the menu's refresh item run the same command.
    e.listRefreshKeyPressed = refreshMapList;
    // The Delete key and the delete button run the same command.
    e.listDeleteKeyPressed = deleteSelectedMap;
    e.refreshSelected = refreshMapList;
    e.uninstallSelected = uninstallSelectedMap;
    e.restoreAllSelected = restoreAllOriginals;
    e.loadedMapChosen = uninstallLoadedMap;
    e.saveSetSelected = saveLoadedMapsAsSet;
    e.setChosen = switchToSet;
    e.setDeleteChosen = deleteSet;
    e.loadClicked = loadSelectedMap;
    e.deleteClicked = deleteSelectedMap;
    e.listDoubleClicked = openSelectedMapFolder;
    e.chooseGameDirClicked = chooseGameDir;
    e.chooseMapDirClicked = chooseMapDir;
    e.exitClicked = exitProgram;
    e.helpClicked = showHelp;
    e.filesDropped = addDroppedMaps;
    return e;
}

MainWindowEvents& events()
{
    // A function-local static is built once, on the first call, with its initialisation made
    // thread-safe by the language.
    static MainWindowEvents table = programEvents();
    return table;
}

}  // namespace ui
