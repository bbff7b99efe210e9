// The install record of one game folder: before a load copies a map into
// the game folder, the game files that the copy will replace are saved in
// the game folder's store (store.h), so that any loaded map can be taken
// out again and the game folder restored.
//
// What makes any order of taking loads out work: for each game path, the
// loads that wrote it form a stack in load order. The newest one's bytes
// are in the game folder; every load keeps what it displaced, so the
// oldest one keeps the game's own file (or knows there was none). Taking
// out the newest load of a path puts its displaced bytes back; taking out
// an older one hands its displaced bytes to the next newer load of that
// path, inside the store (a rename, no copy), and leaves the game file.
//
// What keeps every file: two files are the same only when their bytes are
// (file_compare.h); a saved original or an older map's version is only dropped
// when the record shows its bytes are somewhere they come back from; one
// process at a time owns a store (StoreLock); every record change is an
// atomic file replacement written before the step it allows, and a record
// that cannot be written stops the command there; a record that is not
// whole is never acted on.
//
// All functions work on the game folder given; none keeps state between
// calls and none shows anything: the caller reports.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "record/outcomes.h"
#include "record/store.h"

namespace record {

struct LoadedMap {
    unsigned id = 0;
    std::string name;
};

// A load that counts as loaded (the menu shows it, a take-out or a switch
// acts on it): a record still saving was never copied and goes at the next
// owner's recovery, and one with no entries wrote nothing.
bool countsAsLoaded(const LoadRecord& record);

// What the list menu shows of a store, read without writing anything.
struct StoreView {
    std::vector<LoadedMap> maps;  // oldest first
    bool damaged = false;         // a record is not whole: see StoreContents
    bool unchecked = false;       // a record cannot be read or checked now
};
StoreView viewStore(const std::string& game);

// The loads in the store, oldest first (viewStore's maps).
std::vector<LoadedMap> loadedMaps(const std::string& game);

// Takes every load of `mapName` out, newest first.
[[nodiscard]] CommandResult takeOutMap(const std::string& game, const std::string& mapName);

// Takes every load out, newest first: the game folder as it was before the
// first recorded load, but for the leftovers.
[[nodiscard]] CommandResult takeOutAll(const std::string& game);

// The player's answer to files changed since their load (a game update):
// keeps those files as they are and forgets the bytes saved for them, so
// their loads can close. Only changed leftovers are touched.
[[nodiscard]] CommandResult keepCurrentFiles(const std::string& game, const std::vector<Leftover>& changed);

// Completes what a killed or stopped run left half done, as the owner: a
// load still saving is discarded (the game folder was not touched yet), a
// load whose copy ran is recorded with what the copy wrote, and marked
// steps are finished.
[[nodiscard]] CommandResult recover(const std::string& game);

}  // namespace record
