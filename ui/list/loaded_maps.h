// What the list shows of the install record of the current game folder
// (gameDir): which maps are loaded, read without writing anything.
#pragma once

#include <string>
#include <vector>

#include "record/install_store.h"

namespace ui {

// What the list menu needs to know, read from the current game folder
// without writing anything.
struct RecordMenuState {
    bool selectedLoaded = false;  // "卸载此地图" applies
    bool anyLoaded = false;       // "还原全部原文件" applies (also to say a record is damaged or unreadable)
    bool damaged = false;         // a record of this game folder is not whole
    std::string selectedName;     // the selected map, when it is loaded
    std::vector<std::string> loadedNames;  // see loadedNames()
};
// The grayed line the menu adds while a record is damaged.
extern const char kDamagedRecordText[];
RecordMenuState recordMenuState();

// The names of the loaded maps in load order, each once: a map loaded
// again (its earlier load kept for a file that could not be put back)
// counts at its newest load.
std::vector<std::string> loadedNames(const std::vector<record::LoadedMap>& maps);

// True when `name` (not empty) is one of the loaded maps, letters in either
// case.
bool isLoaded(const std::vector<record::LoadedMap>& maps, const std::string& name);

}  // namespace ui
