// A load as the program runs it: one owner of the store from the first
// check to the record of what the copy wrote (install_store.h says what
// the record keeps and why). Shows nothing: the caller reports.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "record/outcomes.h"
#include "record/store.h"

namespace record {

// Why a load did not copy anything.
struct LoadRefusal {
    enum class Why {
        MapUnreadable,  // path (empty: the map folder), error: a folder of the map cannot be listed
        LinkInMap,      // path: a link inside the map
        ReservedName,   // path: the map holds an item that names the store (by its long or short name)
        ShortNameAlias, // path: a map item that names an existing game item by another name, its
                        // short (8.3) one; gameName: that item's path by its long name
        KindClash,      // path: a file over a folder or a folder over a file
        CannotLook,     // path, error: a game item that could not be looked at
        CannotSave,     // path, error: an original could not be saved
        Busy,           // another Quenmark owns the store
        Damaged,        // path: the store folder, whose records are not all whole, or a saved
                        // file that is not what its record says (error as in CommandResult)
        RecordFault,    // path, error: a record could not be written
        Declined,       // the player said no to the question about loaded maps' files
        NoSpace,        // path: a disk lacks the room (the figures below); the game folder's
                        // own, or (path not empty) that of this folder in it
        NoGameFolder,   // path: the game folder, which is not there or is a file (error: why, 0 for a file)
        Unchecked,      // path, error: a record that cannot be read now; no proof of damage
        NoHash,         // error: why the system makes no SHA-256, without which nothing the
                        // load writes could be recorded for its take-out
        LinkInGame,     // path: a game item the copy would write through, or into, that is a
                        // link or junction (a reparse point)
        SpaceUnknown,   // path (empty: the game folder), error: the free space of its disk
                        // cannot be read
    };
    Why why = Why::CannotSave;
    std::string path;  // relative to the map / game folder, or as noted
    DWORD error = 0;
    std::string gameName{};  // relative to the game folder; ShortNameAlias only
    // For NoSpace: on that disk, the map's files and the originals to save
    // (each file rounded up to the disk's cluster), the reserve kept for the
    // records (on the game folder's disk), and what the disk has free.
    std::uint64_t mapBytes{}, savedBytes{}, reserveBytes{}, freeBytes{};
};

// How a load ended.
enum class LoadOutcome {
    Refused,     // nothing copied (refusal says why)
    Copied,      // the copy ran to the end and is recorded
    CopyFailed,  // the copy failed or was cancelled; what it wrote is recorded
    Unrecorded,  // the copy ran but the record could not be written (fault):
                 // the next command completes it
};

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::Refused;
    LoadRefusal refusal;
    // An earlier load of the same map was taken out first, so the game
    // folder changed even when the load was then refused.
    bool gameChanged = false;
    StoreFault fault;
    std::vector<Leftover> earlierLeftovers;  // of that earlier load's take-out
    std::vector<StoreFault> unremoved;       // as in CommandResult
    // How many of the map's files the game folder did not get whole after
    // the copy, and whether the disk is (nearly) full: a copy the shell
    // called done counts as failed when any did not arrive.
    unsigned notArrived = 0;
    bool diskFull = false;
    // Files the copy wrote that the record could not make sure of on the
    // disk (relative to the game folder): a flush failed, or the file could
    // not be opened to flush. The record does not vouch for them, so no
    // take-out removes them or puts an original over them: "not known".
    std::vector<std::string> unsure;
    bool copyRan = false;  // the copy itself said that it ran to the end
};

// A loaded map whose files a new load would replace, and how many.
struct Overwritten {
    std::string map;
    unsigned files = 0;
};
// Asked before anything changes when the load would replace files that
// loaded maps (others than itself) wrote; false declines the load.
using ConfirmOverwrite = std::function<bool(const std::vector<Overwritten>& maps)>;

// A load as the program runs it, owning the store throughout: checks the
// map and the game folder, asks `confirm` (when given) about loaded maps'
// files it would replace, takes an earlier load of the same map out (so
// it becomes the newest), saves every game file that copying `mapFolder`'s
// contents into `game` will replace, runs `copy`, and records what the copy
// wrote, also after a copy that failed or was cancelled.
LoadResult loadMap(const std::string& game, const std::string& mapFolder, const std::string& mapName,
                   const std::function<bool()>& copy, const ConfirmOverwrite& confirm = nullptr);

}  // namespace record
