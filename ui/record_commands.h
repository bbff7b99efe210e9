// The install-record commands of the list menu, and what the menu shows of
// the record. They act on the install record of the current game folder
// (gameDir), so a changed game folder switches to that folder's record.
#pragma once

#include <string>
#include <vector>

#include "record/install_store.h"
#include "record/load_sequence.h"

namespace ui {

// "卸载此地图": asks, takes the selected map's loads out of the game folder
// and reports what could not be put back.
void uninstallSelectedMap();
// "还原全部原文件": asks, takes every load out and reports likewise.
void restoreAllOriginals();
// A map of the sub-menu of loaded maps: the same question and take-out as
// "卸载此地图", whether the map is listed or selected or not.
void uninstallLoadedMap(const std::string& name);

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

// The report of a take-out with leftovers, grouped by what the player can
// do (a file in use, a file changed since its load, any other failure with
// the system's reason): at most kReportedFiles files, then how many more.
constexpr std::size_t kReportedFiles = 10;
std::string leftoverReport(const std::vector<record::Leftover>& leftovers);

// Why a load was refused, for its message box; `gameChanged` when an
// earlier load of the map was taken out before the refusal.
std::string refusalText(const record::LoadRefusal& refusal, bool gameChanged = false);

// What an earlier load of `mapName`, taken out before a new load, could
// not put back: still recorded under the map's name, so its next take-out
// tries them again. Empty when it left nothing.
std::string earlierLeftoversText(const std::vector<record::Leftover>& leftovers, const std::string& mapName);

// The box after a load whose copy ran (Copied or CopyFailed): a copy that
// did not finish says that what it wrote is recorded and how it comes out;
// files the record could not make sure of on the disk are named.
std::string copiedLoadText(const record::LoadResult& result, const std::string& mapName);

// Tells the player why the load of `mapName` in `mapFolder` was refused
// (result.outcome Refused): the system's refusal of a folder gets the
// offer to run as administrator (protected_folder.h), naming the folder;
// a damaged store the offer to set it aside; any other refusal its box.
void reportRefusedLoad(const record::LoadResult& result, const std::string& mapFolder, const std::string& mapName);

// The question before a load that would replace loaded maps' files: which
// maps, in load order, and how many of their files.
std::string overwriteQuestion(const std::vector<record::Overwritten>& maps);

// A size for the player: "12 KB", "3.5 MB", "1.2 GB", rounded up.
std::string sizeText(std::uint64_t bytes);

// A load whose copy left files missing or cut short (result.notArrived),
// a full disk named as the cause when it is.
std::string incompleteCopyText(const record::LoadResult& result, const std::string& mapName);

// A load whose copy ran but whose record could not be written.
std::string unrecordedLoadText(const record::StoreFault& fault);

// Why a command on the store stopped (busy, damaged, a record not written).
std::string haltText(const record::CommandResult& result);

// The lines that name a saved file found missing, cut short or altered
// (a Damaged fault), or nothing for any other fault.
std::string savedFileDamage(const record::StoreFault& fault);

// The line added to a command's outcome when unneeded parts of the store
// could not be removed yet, or nothing.
std::string unremovedNote(const std::vector<record::StoreFault>& unremoved);

// A command's halt: the damaged store's box with its way on (the offer to
// set it aside), any other halt its box.
void reportHalt(const record::CommandResult& result);

// After a report of leftovers: when some changed since their load, the
// question whether to keep them, and its outcome.
void offerToKeepChanged(const std::vector<record::Leftover>& leftovers);

// The question after a report of files changed since their load.
extern const char kKeepCurrentQuestion[];

// The question in the box of a damaged store (a command halted by it, or a
// load refused): "是" sets the store aside (record/store_aside.h).
extern const char kSetAsideQuestion[];

}  // namespace ui
