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

// A command that Windows refused the game folder or its store (a folder
// under Program Files, say): one box with the offer to run as
// administrator (protected_folder.h) instead of the report; `before` and
// `after` go around what the command did (a switch says where it stopped
// and where the game folder stands). Files changed since their load are
// asked about on the next try, when the refused ones can be put back too.
// False, showing nothing, when nothing was refused so.
bool offeredForRefusal(const record::CommandResult& result, const std::string& before = std::string(),
                       const std::string& after = std::string());
// The same for a refused load of the map in `mapFolder`: Windows refused
// reading the map or writing the game folder.
bool offeredForRefusedLoad(const record::LoadResult& result, const std::string& mapFolder,
                           const std::string& before = std::string(), const std::string& after = std::string());

// Tells the player why the load of `mapName` in `mapFolder` was refused
// (result.outcome Refused): the system's refusal of a folder gets the
// offer to run as administrator (protected_folder.h), naming the folder;
// a damaged store the offer to set it aside; any other refusal its box.
void reportRefusedLoad(const record::LoadResult& result, const std::string& mapFolder, const std::string& mapName);

}  // namespace ui
