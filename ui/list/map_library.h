// Reading the map library into the map list. A map is a sub-folder directly
// inside the library folder; its name is what the list shows.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

// Re-reads mapDir (ui/controls/current_folders.h) into the list and selects the first entry. The list
// remembers the folder it was read from (see listedLibrary). Unpack work
// folders, the install record's store and every store set aside
// (record_store_name.h), and a link that leads into one of them
// (record/player_folders.h), are no maps and are left out.
void refreshMapList();

// The library folder the list's entries were read from at the last refresh;
// empty before the first refresh and after a refresh of an empty mapDir.
// Map commands act on this folder, so they only touch what the user saw.
const std::string& listedLibrary();

// The text of the selected list entry; empty when nothing is selected.
std::string selectedMapName();
// True for a name that can be a map directly inside the library: not
// empty, not "." or "..", no path separator.
bool isMapName(const std::string& name);
// listedLibrary() + "\" + the selected entry (paths::childPath, so a name
// ending in a dot or a space names that very folder), or the empty text
// when there is no listed library or the selection is not a map name.
std::string selectedMapPath();

}  // namespace ui
