// Changing the loaded maps to a wanted list in one go, through the install
// record's own take-out and load: every rule of the record holds for each
// step, and each step is recorded before the next starts, so a switch
// stopped anywhere leaves a store like any series of single commands would.
// Shows nothing: the caller asks and reports.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "record/load_record.h"
#include "record/load_sequence.h"
#include "record/outcomes.h"

namespace record {

// A wanted map: its name as the record and the library know it, and its
// folder in the library (empty when the library no longer has it).
struct SwitchMap {
    std::string name;
    std::string folder;
};

struct SwitchPlan {
    std::vector<std::string> takeOut;  // loaded maps not wanted, newest first
    std::vector<SwitchMap> load;       // wanted maps not loaded, in the wanted order
    std::vector<std::string> missing;  // wanted maps neither loaded nor in the library
    std::vector<std::string> kept;     // wanted maps that are loaded and stay so
    // A store that cannot be acted on (Damaged, Unchecked): the switch
    // does nothing, and this says why as a command's halt would.
    CommandResult halt;
    // The records the plan was made from, for its look at what the loads
    // replace: both read the store once and agree.
    std::vector<LoadRecord> records;
    bool empty() const { return takeOut.empty() && load.empty(); }
};
// Read without writing anything.
SwitchPlan planSwitch(const std::string& game, const std::vector<SwitchMap>& wanted);

// What the plan's loads would replace once its take-outs are done, by the
// plan's records and a look at the maps and the game folder, before
// anything changes: the game's own files (their originals are
// saved), and loaded maps' files by map in load order, the ones the
// switch loads before counted too.
struct SwitchConflicts {
    unsigned gameFiles = 0;
    std::vector<Overwritten> maps;
    bool any() const { return gameFiles || !maps.empty(); }
};
SwitchConflicts switchConflicts(const std::string& game, const SwitchPlan& plan);

struct SwitchResult {
    enum class End {
        Done,            // every step of the plan ran to its end
        Cancelled,       // `more` said stop before a step
        TakeOutStopped,  // a take-out halted or left files (takeOut)
        LoadStopped,     // a load was refused or did not finish (load)
    };
    End end = End::Done;
    std::string stoppedAt;            // the map of the step that stopped
    CommandResult takeOut;
    LoadResult load;
    std::vector<std::string> loaded;  // what this switch loaded, in order
    std::vector<StoreFault> unremoved;
    std::size_t stepsDone = 0;        // take-outs and loads that ended whole
};

// Called before each step with the steps done and their number; false
// stops the switch there.
using SwitchMore = std::function<bool(std::size_t done, std::size_t total)>;
// Copies a map's folder into the game folder, without questions; true when
// every file was copied.
using SwitchCopy = std::function<bool(const SwitchMap& map)>;

// Takes the plan's maps out, newest first, then loads its maps in order,
// each with loadMap (no question: the caller asked before). Stops at the
// first step that does not end whole.
SwitchResult runSwitch(const std::string& game, const SwitchPlan& plan, const SwitchCopy& copy,
                       const SwitchMore& more);

}  // namespace record
