// The install record of one game folder: the hidden folder "Quenmark备份"
// inside it, holding one numbered folder per load ("0001", "0002", ...,
// in load order). Each load folder holds the load's record ("记录.txt",
// see load_record.h) and, under "原文件", the bytes of every game file that
// the load replaced, at the file's own relative path.
//
// What makes any order of taking loads out work: for each game path, the
// loads that wrote it form a stack in load order. The newest one's bytes
// are in the game folder; every load keeps what it displaced, so the
// oldest one keeps the game's own file (or knows there was none). Taking
// out the newest load of a path puts its displaced bytes back; taking out
// an older one hands its displaced bytes to the next newer load of that
// path, inside the store (a rename, no copy), and leaves the game file.
//
// Every record change is an atomic file replacement, and every step that
// moves bytes is first marked in the record, so a run killed at any point
// leaves a store that the next open completes (see recover()).
//
// All functions work on the game folder given; none keeps state between
// calls. None shows anything: the caller reports.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace record {

// The store's folder name inside the game folder.
extern const char kStoreName[];

struct LoadedMap {
    unsigned id = 0;
    std::string name;
};

// A game file that a take-out could not put back. error is 0 when the file
// was changed since the load wrote it (and so was left as it is), else the
// Windows error of the attempt.
struct Leftover {
    std::string path;  // relative to the game folder
    DWORD error = 0;
};

// Why a load could not start.
struct LoadRefusal {
    enum class Why {
        MapUnreadable,   // the map folder cannot be listed
        LinkInMap,       // path: a link inside the map
        ReservedName,    // path: the map holds an item named like the store
        KindClash,       // path: a file over a folder or a folder over a file
        CannotSave,      // path, error: an original could not be saved
    };
    Why why = Why::CannotSave;
    std::string path;  // relative to the map / game folder; for CannotSave
                       // the store itself when it could not be made
    DWORD error = 0;
};

// A load whose originals are saved and whose copy may now run.
struct PendingLoad {
    std::string game;
    unsigned id = 0;
};

// Completes what a killed run left half done: a load still saving is
// discarded (the game folder was not touched yet), a load whose copy ran is
// recorded with what the copy wrote, and marked steps are finished.
void recover(const std::string& game);

// The loads in the store, oldest first (recovers first).
std::vector<LoadedMap> loadedMaps(const std::string& game);

// Saves every game file that copying `mapFolder`'s contents into `game`
// will replace, and records the load of `mapName`. On refusal nothing is
// left behind and the game folder is untouched.
bool beginLoad(const std::string& game, const std::string& mapFolder, const std::string& mapName,
               PendingLoad* load, LoadRefusal* refusal);

// Records what the copy actually wrote, whatever the copy's result: files
// the copy did not touch are dropped from the record with their saved bytes.
void finishLoad(const PendingLoad& load);

// Takes every load of `mapName` out, newest first; the files that could not
// be put back stay recorded.
std::vector<Leftover> takeOutMap(const std::string& game, const std::string& mapName);

// Takes every load out, newest first: the game folder as it was before the
// first recorded load, but for the leftovers.
std::vector<Leftover> takeOutAll(const std::string& game);

// Test seam: called at each step where a kill must leave a consistent
// store, with the step's name and a running number within it.
using StepHook = void (*)(const char* step, unsigned index);
void setStepHook(StepHook hook);

}  // namespace record
