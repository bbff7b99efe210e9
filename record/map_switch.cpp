/*
 * Plans a switch from one read of the store, counts what its loads would overwrite, and runs it as
 * take-outs and then loads. planSwitch sorts the wanted maps and the loaded ones into the plan's
 * lists and keeps the records it read. switchConflicts replays those records and the maps'
 * listings to find who holds each file key. runSwitch calls takeOutMap and loadMap in plan order
 * and stops at the first step that does not end whole.
 */
#include "record/map_switch.h"

#include <unordered_map>

#include "common/gbk_path.h"
#include "record/game_listing.h"
#include "record/install_store.h"
#include "record/map_walk.h"
#include "record/store.h"
#include "record/take_out.h"

namespace record {

namespace {

// A linear search with paths::sameName, so a duplicate is any name that compares the same under
// it, not only a byte-equal one.
bool named(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& n : names)
        if (paths::sameName(n, name)) return true;
    return false;
}

// An entry that stands for a file the load wrote or may have written.
bool isFileEntry(const Entry& e) { return !e.folder && e.status != EntryStatus::Candidate; }

}  // namespace

SwitchPlan planSwitch(const std::string& game, const std::vector<SwitchMap>& wanted)
{
    SwitchPlan plan;
    StoreContents contents = readStore(game);
    // Unchecked is tested before damaged, so a store with both halts as Unchecked with its first
    // unreadable record.
    if (!contents.unchecked.empty()) {
        plan.halt.halt = Halt::Unchecked;
        plan.halt.fault = contents.unchecked.front();
        return plan;
    }
    if (!contents.damaged.empty()) {
        plan.halt.halt = Halt::Damaged;
        plan.halt.fault = {storeFolderOf(game), 0};
        return plan;
    }
    // Newest first, each map once: a map loaded twice goes with its newest.
    std::vector<std::string> loaded;
    // Only the first sighting of a name from the end is kept, which fixes both the take-out order
    // and which record stands for a map loaded twice.
    for (auto r = contents.records.rbegin(); r != contents.records.rend(); ++r)
        if (countsAsLoaded(*r) && !named(loaded, r->map)) loaded.push_back(r->map);
    // Each wanted map once, at its first place in the list.
    std::vector<std::string> wantedNames;
    for (const SwitchMap& w : wanted) {
        if (named(wantedNames, w.name)) continue;
        wantedNames.push_back(w.name);
        // A loaded map is kept even when its library folder is empty. For example, wanted {A, B,
        // A} with A loaded and B without a folder gives kept {A} and missing {B}, and the second A
        // is skipped.
        if (named(loaded, w.name)) plan.kept.push_back(w.name);
        else if (w.folder.empty()) plan.missing.push_back(w.name);
        else plan.load.push_back(w);
    }
    for (const std::string& name : loaded)
        if (!named(wantedNames, name)) plan.takeOut.push_back(name);
    // Moved into the plan so switchConflicts works from this same read of the store.
    plan.records = std::move(contents.records);
    return plan;
}

SwitchConflicts switchConflicts(const std::string& game, const SwitchPlan& plan)
{
    SwitchConflicts conflicts;
    // For each file the record knows: whether the game had one of its own
    // there (the oldest load's word), and whose version is in place once
    // the plan's take-outs are done.
    std::unordered_map<std::string, bool> gameHad;
    std::unordered_map<std::string, std::size_t> holder;  // key -> index in conflicts.maps
    // Adds a map with zero files on first use, so slots follow first appearance: staying records
    // first, then the plan's loads.
    const auto mapIndex = [&](const std::string& name) {
        for (std::size_t i = 0; i < conflicts.maps.size(); ++i)
            if (paths::sameName(conflicts.maps[i].map, name)) return i;
        conflicts.maps.push_back({name, 0});
        return conflicts.maps.size() - 1;
    };
    for (const LoadRecord& r : plan.records) {
        if (!countsAsLoaded(r)) continue;
        const bool staying = !named(plan.takeOut, r.map);
        // Maps being taken out get no slot; their index is never stored, because holder is only
        // set for staying maps.
        const std::size_t index = staying ? mapIndex(r.map) : 0;
        for (const Entry& e : r.entries) {
            if (!isFileEntry(e)) continue;
            const std::string key = keyOf(e);
            // emplace keeps the first value for each key, so the oldest record says whether the
            // game had its own file, while holder is overwritten and ends with the newest staying
            // record.
            gameHad.emplace(key, e.existedBefore);
            if (staying) holder[key] = index;
        }
    }
    // A file no record knows is the game's own when it is there: each
    // folder listed once, as a load's plan looks.
    GameListing listing(game);
    for (const SwitchMap& m : plan.load) {
        const std::size_t index = mapIndex(m.name);
        for (const MapItem& item : walkMap(m.folder).items) {
            if (item.folder) continue;
            // An Entry holding only the path gives the same key that a record entry for that path
            // would.
            Entry e;
            e.path = item.path;
            const std::string key = keyOf(e);
            const auto found = holder.find(key);
            if (found != holder.end()) {
                // Counted against the current holder, which may be a map this plan loads earlier
                // in the list.
                ++conflicts.maps[found->second].files;
            } else {
                const auto had = gameHad.find(key);
                // A key still known to a record but no longer held means its loads are all taken
                // out, and the oldest record's existedBefore says whether the game's own file
                // returns. A key no record knows is judged from the live listing.
                bool own = had != gameHad.end() && had->second;
                if (had == gameHad.end()) {
                    std::string longName;
                    const Stamp there = listing.stampOf(item.path, &longName);
                    own = there.exists && !there.folder;
                }
                conflicts.gameFiles += own ? 1 : 0;
            }
            // The loading map now holds the file, so a later load in the plan that writes it
            // counts against this map.
            holder[key] = index;
        }
    }
    // Maps with no overwritten file, such as staying maps that mapIndex added, are dropped.
    std::vector<Overwritten> overwritten;
    for (const Overwritten& m : conflicts.maps)
        if (m.files) overwritten.push_back(m);
    conflicts.maps = std::move(overwritten);
    return conflicts;
}

SwitchResult runSwitch(const std::string& game, const SwitchPlan& plan, const SwitchCopy& copy,
                       const SwitchMore& more)
{
    SwitchResult result;
    const std::size_t total = plan.takeOut.size() + plan.load.size();
    std::size_t done = 0;
    const auto keepUnremoved = [&](const std::vector<StoreFault>& unremoved) {
        result.unremoved.insert(result.unremoved.end(), unremoved.begin(), unremoved.end());
    };
    for (const std::string& name : plan.takeOut) {
        // For one take-out and two loads, more is called with (0,3), (1,3) and (2,3) before the
        // steps, then with (3,3) after them, and that last answer is ignored.
        if (more && !more(done, total)) {
            result.end = SwitchResult::End::Cancelled;
            return result;
        }
        CommandResult out = takeOutMap(game, name);
        keepUnremoved(out.unremoved);
        // A take-out that halts or leaves files ends the switch before any load runs.
        if (!out.complete()) {
            result.end = SwitchResult::End::TakeOutStopped;
            result.stoppedAt = name;
            result.takeOut = std::move(out);
            return result;
        }
        result.stepsDone = ++done;
    }
    for (const SwitchMap& map : plan.load) {
        if (more && !more(done, total)) {
            result.end = SwitchResult::End::Cancelled;
            return result;
        }
        // No confirm is passed, so loadMap asks nothing. The lambda captures map by reference and
        // is used only inside this call.
        LoadResult load = loadMap(game, map.folder, map.name, [&] { return copy(map); });
        keepUnremoved(load.unremoved);
        // Any outcome other than Refused copied into the game folder, so the map counts as loaded
        // even when this step then stops the switch.
        if (load.outcome != LoadOutcome::Refused) result.loaded.push_back(map.name);
        if (load.outcome != LoadOutcome::Copied) {
            result.end = SwitchResult::End::LoadStopped;
            result.stoppedAt = map.name;
            result.load = std::move(load);
            return result;
        }
        result.stepsDone = ++done;
    }
    if (more) more(done, total);
    return result;
}

}  // namespace record
