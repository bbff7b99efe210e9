// The install-record commands of the list menu: the questions, the record's
// calls and the boxes in the order the player meets them. What the boxes
// say is record_texts.h's. They act on the install record of the current
// game folder (gameDir), so a changed game folder switches to that
// folder's record.
#pragma once

#include <string>
#include <vector>

#include "record/install_store.h"
#include "record/load_sequence.h"
#include "ui/commands/record_texts.h"
#include "ui/list/loaded_maps.h"

namespace ui {

// "卸载此地图": asks, takes the selected map's loads out of the game folder
// and reports what could not be put back.
void uninstallSelectedMap();
// "还原全部原文件": asks, takes every load out and reports likewise.
void restoreAllOriginals();
// A map of the sub-menu of loaded maps: the same question and take-out as
// "卸载此地图", whether the map is listed or selected or not.
void uninstallLoadedMap(const std::string& name);

// A command's halt: the damaged store's box with its way on (the offer to
// set it aside), any other halt its box.
void reportHalt(const record::CommandResult& result);

// After a report of leftovers: when some changed since their load, the
// question whether to keep them, and its outcome.
void offerToKeepChanged(const std::vector<record::Leftover>& leftovers);

// Tells the player why the load of `mapName` in `mapFolder` was refused
// (result.outcome Refused): the system's refusal of a folder gets the
// offer to run as administrator (protected_folder.h), naming the folder;
// a damaged store the offer to set it aside; any other refusal its box.
void reportRefusedLoad(const record::LoadResult& result, const std::string& mapFolder, const std::string& mapName);

}  // namespace ui
