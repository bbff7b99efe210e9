// What the buttons and the list of the main window do with maps and
// folders. Each command is an event handler: no arguments, no result, runs
// to completion on the user-interface thread.
//
// The map commands act on the library the list was read from
// (listedLibrary), never on a folder whose contents the user has not seen
// listed.
#pragma once

#include <string>

#include "ui/list/map_library.h"

namespace ui {

// Saves the game files that the selected map will replace in the game
// folder's install record, copies the map's contents into the game folder
// and confirms it.
void loadSelectedMap();
// Asks, deletes the selected map folder, confirms, and re-reads the list.
// The install record's store is refused (refuseRecordStore), as by the load.
void deleteSelectedMap();
// Opens the selected map's folder in the shell when it is an existing
// folder other than the install record's store.
void openSelectedMapFolder();
// Let the user pick the game folder / the map library folder.
void chooseGameDir();
void chooseMapDir();
// Ends the program through the ending sequence that start-up installed.
void exitProgram();
void installEnding(void (*ending)());

}  // namespace ui
