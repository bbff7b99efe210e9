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

#include <functional>
#include <string>
#include <vector>

#include "record/store.h"

namespace record {

struct LoadedMap {
    unsigned id = 0;
    std::string name;
};

// What the list menu shows of a store, read without writing anything.
struct StoreView {
    std::vector<LoadedMap> maps;  // oldest first
    bool damaged = false;         // a record is not whole: see StoreContents
};
StoreView viewStore(const std::string& game);

// The loads in the store, oldest first (viewStore's maps).
std::vector<LoadedMap> loadedMaps(const std::string& game);

// A game file that a take-out could not put back. Its saved bytes stay in
// the store whatever the kind.
struct Leftover {
    enum class Kind {
        Changed,   // holds other bytes than the load wrote: left as it is
        InUse,     // another program holds it (error says how)
        Refused,   // the system refused it for another reason (error)
        NotKnown,  // whether it holds what the load wrote cannot be proven
                   // (no print was recorded, or its saved original is gone
                   // without proof that it was put back)
    };
    std::string path;  // relative to the game folder
    Kind kind = Kind::Changed;
    DWORD error = 0;    // the Windows error, for InUse and Refused
    unsigned load = 0;  // the load that still records it
    bool added = false; // the load put it where no file stood: it has no original
};

// The kind of a Windows error that kept a file from being put back.
Leftover::Kind leftoverKindOf(DWORD error);

// Why a command on the store stopped before it was done.
enum class Halt {
    None,
    Busy,         // another Quenmark owns the store
    Damaged,      // a record is not whole, or a saved file is not what its record says (fault)
    RecordFault,  // a record could not be written (fault); what is done is recorded
    LockFault,    // the store or its lock could not be made or opened (fault)
};

struct CommandResult {
    Halt halt = Halt::None;
    // For Halt::Damaged: the store folder, or the saved file found missing
    // (ERROR_FILE_NOT_FOUND), cut short or grown (ERROR_INVALID_DATA) or
    // altered (ERROR_CRC).
    StoreFault fault;
    std::vector<Leftover> leftovers;
    // Parts of the store that could not be removed once unneeded (a file
    // held open by a scanner, say): their record stays, and the next owner
    // removes them. Nothing of the game folder depends on them.
    std::vector<StoreFault> unremoved;
    // True when everything the command was to put back is back.
    bool complete() const { return halt == Halt::None && leftovers.empty(); }
};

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
        Damaged,        // path: the store folder, whose records are not all whole
        RecordFault,    // path, error: a record could not be written
        Declined,       // the player said no to the question about loaded maps' files
        NoSpace,        // the game folder's disk lacks the room (the figures below)
        NoGameFolder,   // path: the game folder, which is not there or is a file (error: why, 0 for a file)
    };
    Why why = Why::CannotSave;
    std::string path;  // relative to the map / game folder, or as noted
    DWORD error = 0;
    std::string gameName{};  // relative to the game folder; ShortNameAlias only
    // For NoSpace: the map's files, the originals to save, the reserve kept
    // for the records, and what the disk has free.
    std::uint64_t mapBytes{}, savedBytes{}, reserveBytes{}, freeBytes{};
};

struct LoadResult {
    enum class Outcome {
        Refused,     // nothing copied (refusal says why)
        Copied,      // the copy ran to the end and is recorded
        CopyFailed,  // the copy failed or was cancelled; what it wrote is recorded
        Unrecorded,  // the copy ran but the record could not be written (fault):
                     // the next command completes it
    };
    Outcome outcome = Outcome::Refused;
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
