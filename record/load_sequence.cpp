#include "record/load_sequence.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "common/ansi_text.h"
#include "common/disk_space.h"
#include "common/gbk_path.h"
#include "common/make_folders.h"
#include "common/path_forms.h"
#include "common/sha256.h"
#include "record/disk_room.h"
#include "record/file_stamp.h"
#include "record/flushed_copies.h"
#include "record/game_listing.h"
#include "record/install_store.h"
#include "record/map_walk.h"
#include "record/parallel_reads.h"
#include "record/recovery.h"
#include "record/settle.h"
#include "record/take_out.h"
#include "record/test_seams.h"

namespace record {

namespace {

using Why = LoadRefusal::Why;

// How many "名字 (N).ext" the shell's "keep both files" may have used
// already before a free one turns up; past that no candidate is recorded.
constexpr unsigned kKeepBothTries = 20;

// The name the shell gives a copied file when the player chooses to keep
// both: "名字 (2).ext" beside "名字.ext" ("名字 (2)" without an extension).
std::string keepBothName(const std::string& path, unsigned n)
{
    const std::string name = paths::lastName(path);
    const std::string folder = path.substr(0, path.size() - name.size());
    std::size_t dot = name.rfind('.');
    if (dot == 0 || dot == std::string::npos) dot = name.size();
    return folder + name.substr(0, dot) + " (" + std::to_string(n) + ")" + name.substr(dot);
}

// The last name of a relative path as a look-up reads it: Windows drops the
// dots and spaces that end the last part of a path (never GBK trail bytes).
std::string resolvedLastName(const std::string& path)
{
    std::string name = paths::lastName(path);
    while (paths::endsInDotOrSpace(name)) name.pop_back();
    return name;
}

// Everything the load will write, checked against the game folder, with
// nothing written anywhere: every refusal comes before the first change.
bool planLoad(const Store& store, const std::string& mapFolder, const std::string& mapName, LoadRecord* record,
              LoadRefusal* refusal)
{
    const MapWalk walk = walkMap(mapFolder);
    if (walk.error) {
        *refusal = {Why::MapUnreadable, walk.unreadable, walk.error};
        return false;
    }
    if (!walk.link.empty()) {
        *refusal = {Why::LinkInMap, walk.link, 0};
        return false;
    }
    record->map = mapName;
    record->source = mapFolder;
    record->stage = Stage::Saving;
    record->entries.clear();
    record->entries.reserve(walk.items.size());
    std::unordered_set<std::string> mapPaths;
    for (const MapItem& item : walk.items) mapPaths.insert(text::foldCase(item.path));
    // Under a folder that the game folder lacks nothing can stand either:
    // those look-ups are skipped, since under Wine each one that finds
    // nothing costs a search of the folder above. Not under a folder whose
    // name ends in a dot or a space: path parsing may drop those, so such a
    // name can reach an item of another name, and what stands under it is
    // looked up item by item.
    std::unordered_set<std::string> missingFolders;
    GameListing listing(store.game());
    std::vector<Entry> candidates;
    for (const MapItem& item : walk.items) {
        const bool topLevel = !paths::hasSeparator(item.path);
        if (topLevel && paths::sameName(resolvedLastName(item.path), kStoreName)) {
            *refusal = {Why::ReservedName, item.path, 0};
            return false;
        }
        const bool inMissing = missingFolders.count(paths::parent(item.path)) != 0;
        std::string longName;
        const Stamp there = inMissing ? Stamp() : listing.stampOf(item.path, &longName);
        if (!inMissing && there.unknown()) {
            *refusal = {Why::CannotLook, item.path, there.error};
            return false;
        }
        // Written through, a link's target would get the map's bytes and
        // its take-out would put a plain file in its place: every game
        // item the copy writes, or writes into, is the game folder's own.
        if (there.exists && (there.attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            *refusal = {Why::LinkInGame, item.path, 0};
            return false;
        }
        // The copy writes through whatever name the game folder resolves,
        // the store's short name or a game file's as well: keyed by the
        // map's name, one file would have two entries, or the store would
        // be written into.
        if (there.exists && topLevel && paths::sameName(longName, kStoreName)) {
            *refusal = {Why::ReservedName, item.path, 0};
            return false;
        }
        if (there.exists && !paths::sameName(longName, resolvedLastName(item.path))) {
            *refusal = {Why::ShortNameAlias, item.path, 0, paths::join(paths::parent(item.path), longName)};
            return false;
        }
        if (item.folder && (inMissing || there.notFound) && !paths::endsInDotOrSpace(item.path))
            missingFolders.insert(item.path);
        if (there.exists && there.folder != item.folder) {
            *refusal = {Why::KindClash, item.path, 0};
            return false;
        }
        Entry e;
        e.folder = item.folder;
        e.existedBefore = there.exists;
        // Until the copy and the saving say what they wrote: what they
        // will need on the disk.
        e.size = item.folder ? 0 : item.size;
        e.savedSize = item.folder || !there.exists ? 0 : there.size;
        e.path = item.path;
        record->entries.push_back(e);
        if (item.folder || !there.exists) continue;
        for (unsigned n = 2; n < 2 + kKeepBothTries; ++n) {
            const std::string side = keepBothName(item.path, n);
            if (mapPaths.count(text::foldCase(side))) continue;
            std::string sideName;
            const Stamp beside = listing.stampOf(side, &sideName);
            if (beside.exists) continue;
            if (beside.notFound) {
                Entry c;
                c.status = EntryStatus::Candidate;
                c.path = side;
                candidates.push_back(std::move(c));
            }
            break;
        }
    }
    for (Entry& c : candidates) record->entries.push_back(std::move(c));
    return true;
}

// Saves every game file the load replaces, flushed to the disk, between
// two record writes: "saving" (a kill discards the load) and "copying"
// (the copy may start). On failure nothing of the load is left.
bool saveOriginals(const Store& store, LoadRecord& record, LoadRefusal* refusal, std::vector<StoreFault>* unremoved)
{
    if (!CreateDirectoryA(store.loadFolder(record.id).c_str(), nullptr)) {
        *refusal = {Why::CannotSave, kStoreName, GetLastError()};
        return false;
    }
    FlushedCopies saving;
    const auto refuse = [&](Why why, const std::string& path, DWORD error) {
        std::string ignored;
        saving.wait(&ignored);  // every copy closed before the folder goes
        store.removeLoad(record.id, unremoved);
        *refusal = {why, path, error};
        return false;
    };
    StoreFault fault;
    if (!store.save(record, &fault)) return refuse(Why::RecordFault, fault.path, fault.error);
    step("saving");

    // The folders first, then the copies side by side: each copy reads,
    // prints and writes one file, and a large load's are mostly waiting.
    std::vector<std::size_t> replaced;
    std::string madeFolder;
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
        const Entry& e = record.entries[i];
        if (e.folder || !e.existedBefore) continue;
        const std::string folder = paths::parent(store.savedPath(record.id, e.path));
        if (folder != madeFolder) {
            if (const DWORD error = files::makeFolders(folder)) return refuse(Why::CannotSave, e.path, error);
            madeFolder = folder;
        }
        replaced.push_back(i);
    }
    std::vector<DWORD> errors(replaced.size(), 0);
    volatile LONG failed = 0, count = 0;
    forEachInParallel(replaced.size(), [&](std::size_t k, ReadBuffers& buffers) {
        if (InterlockedCompareExchange(&failed, 0, 0)) return;  // refused already: the rest is not needed
        Entry& e = record.entries[replaced[k]];
        errors[k] = saving.copy(store.gamePath(e.path), store.savedPath(record.id, e.path), buffers.first,
                                &e.savedSize, &e.savedPrint);
        if (errors[k]) InterlockedExchange(&failed, 1);
        else step("saved", static_cast<unsigned>(InterlockedIncrement(&count) - 1));
    });
    for (std::size_t k = 0; k < replaced.size(); ++k)
        if (errors[k]) return refuse(Why::CannotSave, record.entries[replaced[k]].path, errors[k]);
    // Only what is on the disk counts as saved.
    std::string unflushed;
    if (const DWORD error = saving.wait(&unflushed)) {
        const std::string savedRoot = store.savedFolder(record.id) + "\\";
        return refuse(Why::CannotSave, unflushed.substr(std::min(unflushed.size(), savedRoot.size())), error);
    }
    step("flushed");
    record.stage = Stage::Copying;
    if (!store.save(record, &fault)) return refuse(Why::RecordFault, fault.path, fault.error);
    step("copying");
    return true;
}

// The loaded maps (not `mapName` itself) whose version of a file the load
// would replace: for each file, the newest load that wrote it, in load order.
std::vector<Overwritten> overwrittenMaps(const std::vector<LoadRecord>& records, const LoadRecord& plan,
                                         const std::string& mapName)
{
    std::unordered_map<std::string, std::size_t> newest;  // key -> index in records
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (paths::sameName(records[i].map, mapName)) continue;
        for (const Entry& e : records[i].entries)
            if (!e.folder) newest[keyOf(e)] = i;
    }
    std::vector<unsigned> counts(records.size(), 0);
    for (const Entry& e : plan.entries) {
        if (e.folder || e.status == EntryStatus::Candidate) continue;
        const auto found = newest.find(keyOf(e));
        if (found != newest.end()) ++counts[found->second];
    }
    std::vector<Overwritten> maps;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!counts[i]) continue;
        bool merged = false;
        for (Overwritten& m : maps)
            if (paths::sameName(m.map, records[i].map)) {
                m.files += counts[i];
                merged = true;
            }
        if (!merged) maps.push_back({records[i].map, counts[i]});
    }
    return maps;
}

// Room on every disk the load writes to, as the disk counts it (whole
// clusters): for the map's files, the originals saved in the store and a
// reserve for the records. A copy that fills a disk leaves files cut
// short, and no room to record them; free space that cannot be read
// refuses the load, since nothing then warns of it.
constexpr std::uint64_t kSpaceReserve = 16ull * 1024 * 1024;

// The room a load takes on one disk.
struct Need {
    DiskRoom room;
    std::string folder;  // the first folder found on it, relative to the game folder
    std::uint64_t mapBytes = 0, savedBytes = 0, reserveBytes = 0;
};

bool roomFor(const std::string& game, const LoadRecord& plan, LoadRefusal* refusal)
{
    // Each file lands in the deepest of its folders that stands already,
    // on that folder's disk, and takes whole clusters of it; the saved
    // originals and the records go to the store, on the game folder's.
    std::unordered_set<std::string> standing;
    for (const Entry& e : plan.entries)
        if (e.folder && e.existedBefore) standing.insert(text::foldCase(e.path));
    std::vector<Need> needs;
    std::unordered_map<std::string, std::size_t> needOfFolder;  // by folded standing folder
    const auto needFor = [&](const std::string& folder, Need** need) {
        const std::string key = text::foldCase(folder);
        const auto known = needOfFolder.find(key);
        if (known != needOfFolder.end()) {
            *need = &needs[known->second];
            return true;
        }
        DiskRoom room;
        DWORD error = 0;
        if (!diskRoomOf(folder.empty() ? game : paths::join(game, folder), &room, &error)) {
            *refusal = {Why::SpaceUnknown, folder, error};
            return false;
        }
        std::size_t index = 0;
        while (index < needs.size() && needs[index].room.serial != room.serial) ++index;
        if (index == needs.size()) needs.push_back({room, folder});
        needOfFolder[key] = index;
        *need = &needs[index];
        return true;
    };
    Need* store = nullptr;
    if (!needFor(std::string(), &store)) return false;
    store->reserveBytes = kSpaceReserve;
    for (const Entry& e : plan.entries) {
        if (e.folder) continue;
        std::string folder = paths::parent(e.path);
        while (!folder.empty() && !standing.count(text::foldCase(folder))) folder = paths::parent(folder);
        Need* need = nullptr;
        if (!needFor(folder, &need)) return false;
        need->mapBytes += onDisk(e.size, need->room.cluster);
        // needs may have grown: the store's is always the first.
        needs.front().savedBytes += onDisk(e.savedSize, needs.front().room.cluster);
    }
    for (const Need& need : needs) {
        const std::uint64_t needed = need.mapBytes + need.savedBytes + need.reserveBytes;
        if (need.room.free >= needed) continue;
        *refusal = {Why::NoSpace, need.folder, 0};
        refusal->mapBytes = need.mapBytes;
        refusal->savedBytes = need.savedBytes;
        refusal->reserveBytes = need.reserveBytes;
        refusal->freeBytes = need.room.free;
        return false;
    }
    return true;
}

// Little enough room left that a file cut short was most likely cut by it.
bool diskNearlyFull(const std::string& game)
{
    files::DiskSpace space;
    DWORD error = 0;
    return files::systemDiskSpace(game, &space, &error) && space.free < kSpaceReserve;
}

LoadResult refused(Why why, const std::string& path, DWORD error, bool gameChanged = false)
{
    LoadResult result;
    result.refusal = {why, path, error};
    result.gameChanged = gameChanged;
    return result;
}

}  // namespace

LoadResult loadMap(const std::string& game, const std::string& mapFolder, const std::string& mapName,
                   const std::function<bool()>& copy, const ConfirmOverwrite& confirm)
{
    DWORD error = 0;
    // Before the lock, which makes the store with every missing parent.
    if (noFolderAt(game, &error)) return refused(Why::NoGameFolder, game, error);
    if (fileAtStore(game)) return refused(Why::Damaged, storeFolderOf(game), 0);
    StoreLock lock;
    switch (lock.take(game, true, &error)) {
    case StoreLock::Result::Taken: break;
    case StoreLock::Result::Busy: return refused(Why::Busy, std::string(), 0);
    case StoreLock::Result::NoStore:
    case StoreLock::Result::Failed: return refused(Why::CannotSave, kStoreName, error);
    }
    // Without SHA-256 nothing the load writes could be recorded so that
    // its take-out can prove it: refused before anything is saved.
    if (const DWORD noHash = win::sha256Unavailable()) return refused(Why::NoHash, std::string(), noHash);
    const Store store(game);
    StoreContents contents = readStore(game);
    if (!contents.unchecked.empty())
        return refused(Why::Unchecked, contents.unchecked.front().path, contents.unchecked.front().error);
    if (!contents.damaged.empty()) return refused(Why::Damaged, store.folder(), 0);
    CommandResult completed;
    if (!completeRecords(store, contents, &completed))
        return refused(Why::RecordFault, completed.fault.path, completed.fault.error);

    LoadRecord record;
    LoadRefusal refusal;
    if (!planLoad(store, mapFolder, mapName, &record, &refusal) || !roomFor(game, record, &refusal)) {
        LoadResult result;
        result.refusal = refusal;
        return result;
    }
    if (confirm) {
        const std::vector<Overwritten> overwritten = overwrittenMaps(contents.records, record, mapName);
        if (!overwritten.empty() && !confirm(overwritten)) return refused(Why::Declined, std::string(), 0);
    }

    // Loading a map again takes its earlier load out first, so it becomes
    // the newest; what that cannot put back stays recorded under the
    // earlier load. The game folder changed, so the plan is made again.
    LoadResult result;
    result.unremoved = completed.unremoved;
    bool earlier = false;
    for (const LoadRecord& r : contents.records) earlier |= paths::sameName(r.map, mapName);
    if (earlier) {
        CommandResult out;
        const bool outDone = takeOutWhere(store, contents.records, mapName, false, &out);
        result.earlierLeftovers = out.leftovers;
        result.unremoved.insert(result.unremoved.end(), out.unremoved.begin(), out.unremoved.end());
        if (!outDone && out.halt == Halt::Damaged) {
            // Found before the take-out changed anything.
            result.refusal = {Why::Damaged, out.fault.path, out.fault.error};
            return result;
        }
        result.gameChanged = true;
        if (!outDone) {
            result.refusal = {Why::RecordFault, out.fault.path, out.fault.error};
            return result;
        }
        if (!planLoad(store, mapFolder, mapName, &record, &result.refusal) || !roomFor(game, record, &result.refusal))
            return result;
    }

    record.id = contents.lastId + 1;
    if (!saveOriginals(store, record, &result.refusal, &result.unremoved)) return result;

    const bool copied = copy();
    result.copyRan = copied;
    // Also after a cancelled or failed copy: what it wrote can be taken out.
    CommandResult settled;
    SettleNotes notes;
    const bool recorded = settle(store, record, Settling::AfterCopy, &settled, &notes);
    result.notArrived = notes.notAsMap;
    result.unsure = std::move(notes.unsure);
    result.unremoved.insert(result.unremoved.end(), settled.unremoved.begin(), settled.unremoved.end());
    result.diskFull = result.notArrived && diskNearlyFull(game);
    if (!recorded) {
        result.fault = settled.fault;
        result.outcome = LoadOutcome::Unrecorded;
        return result;
    }
    // The shell may say it copied everything when files stopped short (a
    // full disk): only the files themselves tell.
    result.outcome = copied && !result.notArrived ? LoadOutcome::Copied : LoadOutcome::CopyFailed;
    return result;
}

}  // namespace record
