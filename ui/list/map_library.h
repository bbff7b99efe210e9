// Reading the map library into the map list. A map is a sub-folder directly
// inside the library folder; its name is what the list shows.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

// Re-reads mapDir (folder_settings.h) into the list and selects the first entry. The list
// remembers the folder it was read from (see listedLibrary). Unpack work
// folders, the install record's store and every store set aside
// (record_store_name.h), and a link that leads into one of them
// (record/player_folders.h), are no maps and are left out.
void refreshMapList();

// The library folder the list's entries were read from at the last refresh;
// empty before the first refresh and after a refresh of an empty mapDir.
// Map commands act on this folder, so they only touch what the user saw.
const std::string& listedLibrary();

}  // namespace ui
