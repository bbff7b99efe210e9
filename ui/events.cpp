/*
 * Wires the main window's events to the program's commands. Also holds a flag that, once cleared,
 * keeps handlers from being run, and sets the order of start-up work. The event table is built
 * from programEvents on first use and then lives for the rest of the run. Its slots can be
 * reassigned through the returned reference.
 */
#include "ui/events.h"

#include "common/startup_steps.h"
#include "ui/button_skins.h"
#include "ui/folder_settings.h"
#include "ui/help.h"
#include "ui/list_menu.h"
#include "ui/map_commands.h"
#include "ui/map_drop.h"
#include "ui/map_library.h"
#include "ui/record_commands.h"
#include "ui/set_commands.h"

namespace ui {

namespace {
// Starts true. stopHandlers only clears it, and nothing here sets it back.
bool g_handlersEnabled = true;
}  // namespace

bool handlersEnabled() { return g_handlersEnabled; }

void stopHandlers() { g_handlersEnabled = false; }

// The folders are restored first, then the button images are bound, and only then is the map list
// filled. Each stamp follows the step it names.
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
    // Zero-initialising the table leaves every slot it does not assign null, and raise skips null
    // handlers.
    MainWindowEvents e = {};
    e.created = onWindowCreated;
    e.gameDirTextChanged = saveGameDirSetting;
    e.mapDirTextChanged = saveMapDirSetting;
    e.listRightButtonPressed = showListMenu;
    e.listMenuKeyPressed = showListMenuAtSelection;
    // One command serves two events here: both the refresh key and the menu item run
    // refreshMapList. The same holds for the Delete key and the delete button, which both run
    // deleteSelectedMap.
    e.listRefreshKeyPressed = refreshMapList;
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
    // The table is built once, on the first call. Handlers replaced through the reference stay
    // replaced, while programEvents still returns the original wiring.
    static MainWindowEvents table = programEvents();
    return table;
}

}  // namespace ui
