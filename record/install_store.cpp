#include "record/install_store.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "common/ansi_text.h"
#include "common/folder_listing.h"
#include "record/file_stamp.h"
#include "record/load_record.h"
#include "record/map_walk.h"

namespace record {

const char kStoreName[] = "Quenmark备份";

namespace {

constexpr char kRecordName[] = "记录.txt";
constexpr char kSavedFolder[] = "原文件";

StepHook g_hook = nullptr;

void step(const char* name, unsigned index = 0)
{
    if (g_hook) g_hook(name, index);
}

// --- where things live ---

std::string storeFolder(const std::string& game) { return joinPath(game, kStoreName); }

std::string loadFolder(const std::string& game, unsigned id)
{
    char name[16];
    wsprintfA(name, "%04u", id);
    return joinPath(storeFolder(game), name);
}

std::string recordPath(const std::string& game, unsigned id) { return joinPath(loadFolder(game, id), kRecordName); }

std::string savedPath(const std::string& game, unsigned id, const std::string& relative)
{
    return joinPath(joinPath(loadFolder(game, id), kSavedFolder), relative);
}

// The key under which two entries name the same game item.
std::string keyOf(const Entry& e) { return (e.folder ? "D" : "F") + text::foldCase(e.path); }

bool isLoadFolderName(const char* name, unsigned* id)
{
    const std::size_t length = std::strlen(name);
    if (length < 4 || length > 9) return false;
    unsigned value = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        value = value * 10 + static_cast<unsigned>(name[i] - '0');
    }
    *id = value;
    return value != 0;
}

// --- file system steps ---

void clearReadOnly(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

// Deletes a file, read-only or not (saved copies keep the attributes of the
// originals). 0, or the Windows error; a file that is not there counts as
// deleted.
DWORD deleteFile(const std::string& path)
{
    clearReadOnly(path);
    if (DeleteFileA(path.c_str())) return 0;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : error;
}

// Removes a folder of the store with everything in it. Links are removed,
// never entered.
void removeStoreTree(const std::string& folder)
{
    files::forEachEntry(joinPath(folder, "*"), [&](const WIN32_FIND_DATAA& entry) {
        const std::string path = joinPath(folder, entry.cFileName);
        if (files::isFolder(entry) && !files::isLink(entry)) {
            removeStoreTree(path);
        } else if (files::isFolder(entry)) {
            RemoveDirectoryA(path.c_str());
        } else {
            deleteFile(path);
        }
    });
    RemoveDirectoryA(folder.c_str());
}

// A load folder goes in this order: the saved bytes, then the record, then
// the folder, so a kill part-way leaves a record that still describes the
// folder (or an empty folder).
void removeLoadFolder(const std::string& game, unsigned id)
{
    const std::string folder = loadFolder(game, id);
    removeStoreTree(joinPath(folder, kSavedFolder));
    DeleteFileA((recordPath(game, id) + ".新").c_str());
    DeleteFileA(recordPath(game, id).c_str());
    RemoveDirectoryA(folder.c_str());
    // The store goes with its last load: a restored game folder is as it was.
    RemoveDirectoryA(storeFolder(game).c_str());
}

DWORD saveRecord(const std::string& game, const LoadRecord& record)
{
    return writeFileAtomically(recordPath(game, record.id), formatRecord(record));
}

// Every load folder with a readable record, oldest first. Folders without a
// record are what a kill left between making a load folder and writing its
// record: removed when empty, otherwise left alone. Unreadable records are
// left alone and never acted on. `lastId` is the highest folder number.
std::vector<LoadRecord> readRecords(const std::string& game, unsigned* lastId = nullptr)
{
    std::vector<LoadRecord> records;
    unsigned highest = 0;
    files::forEachEntry(joinPath(storeFolder(game), "*"), [&](const WIN32_FIND_DATAA& entry) {
        unsigned id;
        if (!files::isFolder(entry) || !isLoadFolderName(entry.cFileName, &id)) return;
        highest = std::max(highest, id);
        std::string text;
        LoadRecord record;
        if (!readWholeFile(recordPath(game, id), &text)) {
            if (GetFileAttributesA(recordPath(game, id).c_str()) == INVALID_FILE_ATTRIBUTES)
                RemoveDirectoryA(loadFolder(game, id).c_str());
            return;
        }
        if (!parseRecord(text, &record)) return;
        record.id = id;
        records.push_back(std::move(record));
    });
    std::sort(records.begin(), records.end(),
              [](const LoadRecord& a, const LoadRecord& b) { return a.id < b.id; });
    if (lastId) *lastId = highest;
    return records;
}

LoadRecord* findRecord(std::vector<LoadRecord>& records, unsigned id)
{
    for (LoadRecord& r : records)
        if (r.id == id) return &r;
    return nullptr;
}

// --- what a copy wrote ---

// Keeps the entries that the copy changed in the game folder, with what it
// wrote, and drops the rest together with their saved bytes.
void settleLoad(const std::string& game, LoadRecord& record)
{
    std::vector<Entry> kept;
    std::vector<std::string> unneeded;
    bool wroteSomething = false;
    for (Entry& e : record.entries) {
        const Stamp now = stampOf(joinPath(game, e.path));
        bool keep;
        if (e.folder) {
            keep = e.existedBefore || (now.exists && now.folder);
            wroteSomething |= keep && !e.existedBefore;
        } else if (e.existedBefore) {
            const std::string saved = savedPath(game, record.id, e.path);
            keep = !now.sameFile(stampOf(saved));
            if (!keep) unneeded.push_back(saved);
        } else {
            keep = now.exists && !now.folder;
        }
        if (!keep) continue;
        if (!e.folder) wroteSomething = true;
        e.status = EntryStatus::Written;
        // A folder's stamp says nothing about what the load wrote.
        const bool stamped = now.exists && !e.folder;
        e.size = stamped ? now.size : 0;
        e.time = stamped ? now.time : 0;
        kept.push_back(std::move(e));
    }
    record.stage = Stage::Loaded;
    if (!wroteSomething) kept.clear();
    record.entries = std::move(kept);
    saveRecord(game, record);
    step("settled");
    if (record.entries.empty()) {
        removeLoadFolder(game, record.id);
        return;
    }
    for (const std::string& saved : unneeded) deleteFile(saved);
}

// --- taking a load out ---

enum class PutBack { Done, Changed, Failed };

// The newest load of a path puts back what it displaced.
PutBack putBackFile(const std::string& game, unsigned id, const Entry& e, DWORD* error)
{
    const std::string target = joinPath(game, e.path);
    const Stamp now = stampOf(target);
    Stamp wrote;
    wrote.exists = true;
    wrote.size = e.size;
    wrote.time = e.time;
    const bool asWritten = now.sameFile(wrote);

    if (!e.existedBefore) {
        if (!now.exists) return PutBack::Done;
        if (!asWritten) return PutBack::Changed;
        *error = deleteFile(target);
        return *error ? PutBack::Failed : PutBack::Done;
    }

    const std::string saved = savedPath(game, id, e.path);
    const Stamp original = stampOf(saved);
    // Gone from the store means it was put back (or handed on) already.
    if (!original.exists) return PutBack::Done;
    if (now.exists && !asWritten) {
        if (!now.sameFile(original)) return PutBack::Changed;
        // The original is in place already: the saved copy is not needed.
        deleteFile(saved);
        return PutBack::Done;
    }
    if (now.exists) clearReadOnly(target);
    else makeFolders(joinPath(game, parentOf(e.path)));
    if (MoveFileExA(saved.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return PutBack::Done;
    *error = GetLastError();
    return PutBack::Failed;
}

// An older load of a path hands what it displaced to the next newer load of
// that path: that load's saved bytes (the older load's own version) are no
// longer anybody's. Returns 0 or the Windows error.
DWORD handOn(const std::string& game, unsigned fromId, unsigned toId, const Entry& e)
{
    if (e.folder) return 0;
    const std::string theirs = savedPath(game, toId, e.path);
    if (!e.existedBefore) return deleteFile(theirs);
    const std::string mine = savedPath(game, fromId, e.path);
    if (GetFileAttributesA(mine.c_str()) == INVALID_FILE_ATTRIBUTES) return 0;  // moved already
    clearReadOnly(theirs);
    makeFolders(parentOf(theirs));
    if (MoveFileExA(mine.c_str(), theirs.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    return GetLastError();
}

bool isUnder(const std::string& path, const std::string& folder)
{
    const std::string p = text::foldCase(path), f = text::foldCase(folder);
    return p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '\\';
}

// Carries out the marked entries of records[index]: hand-overs first, then
// the files put back, then the folders that only loads made. What could not
// be done stays in the record as written, and is reported.
void finishMarked(const std::string& game, std::vector<LoadRecord>& records, std::size_t index,
                  std::vector<Leftover>* leftovers)
{
    LoadRecord& record = records[index];
    std::vector<bool> done(record.entries.size(), false);

    std::map<unsigned, std::unordered_map<std::string, std::size_t>> newerIndex;
    std::vector<unsigned> touched;
    unsigned count = 0;
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
        Entry& e = record.entries[i];
        if (e.status != EntryStatus::Handing) continue;
        LoadRecord* newer = findRecord(records, e.handTo);
        auto& keys = newerIndex[e.handTo];
        if (newer && keys.empty())
            for (std::size_t j = 0; j < newer->entries.size(); ++j) keys[keyOf(newer->entries[j])] = j;
        const auto found = newer ? keys.find(keyOf(e)) : keys.end();
        if (found == keys.end()) {
            e.status = EntryStatus::Written;  // nobody to hand to: it stays
            continue;
        }
        const DWORD error = handOn(game, record.id, e.handTo, e);
        if (error) {
            e.status = EntryStatus::Written;
            leftovers->push_back({e.path, error});
            continue;
        }
        newer->entries[found->second].existedBefore = e.existedBefore;
        if (std::find(touched.begin(), touched.end(), e.handTo) == touched.end()) touched.push_back(e.handTo);
        done[i] = true;
        step("handed", count++);
    }
    for (unsigned id : touched) saveRecord(game, *findRecord(records, id));
    step("newer-saved");

    count = 0;
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
        Entry& e = record.entries[i];
        if (e.status != EntryStatus::Restoring || e.folder) continue;
        DWORD error = 0;
        switch (putBackFile(game, record.id, e, &error)) {
        case PutBack::Done:    done[i] = true; break;
        case PutBack::Changed: leftovers->push_back({e.path, 0}); break;
        case PutBack::Failed:  leftovers->push_back({e.path, error}); break;
        }
        step("put-back", count++);
    }

    // Deepest first, so a folder is empty of its sub-folders when its turn
    // comes. A folder that something else still fills is left to whoever
    // filled it, unless this load still has files in it to put back later.
    std::vector<std::size_t> folders;
    for (std::size_t i = 0; i < record.entries.size(); ++i)
        if (record.entries[i].status == EntryStatus::Restoring && record.entries[i].folder) folders.push_back(i);
    std::sort(folders.begin(), folders.end(), [&](std::size_t a, std::size_t b) {
        return record.entries[a].path.size() > record.entries[b].path.size();
    });
    for (std::size_t i : folders) {
        const Entry& e = record.entries[i];
        if (e.existedBefore) {
            done[i] = true;
            continue;
        }
        const std::string target = joinPath(game, e.path);
        const Stamp now = stampOf(target);
        if (!now.exists || !now.folder || RemoveDirectoryA(target.c_str())) {
            done[i] = true;
            continue;
        }
        bool stillMine = false;
        for (std::size_t j = 0; j < record.entries.size() && !stillMine; ++j)
            stillMine = !done[j] && !record.entries[j].folder && isUnder(record.entries[j].path, e.path);
        done[i] = !stillMine;
    }

    std::vector<Entry> remaining;
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
        if (done[i]) continue;
        record.entries[i].status = EntryStatus::Written;
        remaining.push_back(std::move(record.entries[i]));
    }
    record.entries = std::move(remaining);
    saveRecord(game, record);
    step("taken-out");
    if (record.entries.empty()) removeLoadFolder(game, record.id);
}

bool hasMarks(const LoadRecord& record)
{
    for (const Entry& e : record.entries)
        if (e.status == EntryStatus::Handing || e.status == EntryStatus::Restoring) return true;
    return false;
}

// Takes records[index] out of a store that has nothing half done.
void takeOut(const std::string& game, std::vector<LoadRecord>& records, std::size_t index,
             std::vector<Leftover>* leftovers)
{
    // The next newer load of each path: filled from the newest down, so the
    // oldest newer one wins.
    std::unordered_map<std::string, unsigned> next;
    for (std::size_t n = records.size(); n-- > index + 1;)
        for (const Entry& e : records[n].entries) next[keyOf(e)] = records[n].id;
    LoadRecord& record = records[index];
    for (Entry& e : record.entries) {
        const auto found = next.find(keyOf(e));
        if (found == next.end()) {
            e.status = EntryStatus::Restoring;
        } else {
            e.status = EntryStatus::Handing;
            e.handTo = found->second;
        }
    }
    saveRecord(game, record);
    step("marked");
    finishMarked(game, records, index, leftovers);
}

void dropEmpty(std::vector<LoadRecord>& records)
{
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const LoadRecord& r) { return r.entries.empty(); }),
                  records.end());
}

// Opens the store: completes what a killed run left half done (see
// recover()) and gives the loads that remain, oldest first. The records in
// memory follow every change written, so one reading serves a whole
// command.
std::vector<LoadRecord> openStore(const std::string& game, unsigned* lastId = nullptr)
{
    std::vector<LoadRecord> records = readRecords(game, lastId);
    for (LoadRecord& r : records) {
        if (r.stage == Stage::Saving) {
            removeLoadFolder(game, r.id);
            r.entries.clear();
        } else if (r.stage == Stage::Copying) {
            settleLoad(game, r);
        }
    }
    // A load with nothing left may still have its folder (a kill between
    // the last record and the folder's removal): the loop below removes it.
    std::vector<Leftover> ignored;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (hasMarks(records[i])) finishMarked(game, records, i, &ignored);
        else if (records[i].entries.empty()) removeLoadFolder(game, records[i].id);
    }
    dropEmpty(records);
    return records;
}

std::vector<Leftover> takeOutWhere(const std::string& game, const std::string& mapName, bool all)
{
    std::vector<Leftover> leftovers;
    std::vector<LoadRecord> records = openStore(game);
    const std::string wanted = text::foldCase(mapName);
    // Newest first; a load wholly taken out leaves the list.
    for (std::size_t i = records.size(); i-- > 0;) {
        if (!all && text::foldCase(records[i].map) != wanted) continue;
        takeOut(game, records, i, &leftovers);
        if (records[i].entries.empty()) records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return leftovers;
}

}  // namespace

void setStepHook(StepHook hook) { g_hook = hook; }

void recover(const std::string& game) { openStore(game); }

std::vector<LoadedMap> loadedMaps(const std::string& game)
{
    std::vector<LoadedMap> maps;
    for (const LoadRecord& r : openStore(game)) maps.push_back({r.id, r.map});
    return maps;
}

bool beginLoad(const std::string& game, const std::string& mapFolder, const std::string& mapName,
               PendingLoad* load, LoadRefusal* refusal)
{
    using Why = LoadRefusal::Why;
    // Load folders are numbered on from the highest there is.
    unsigned lastId = 0;
    openStore(game, &lastId);
    const MapWalk walk = walkMap(mapFolder);
    if (!walk.readable) {
        *refusal = {Why::MapUnreadable, std::string(), 0};
        return false;
    }
    if (!walk.link.empty()) {
        *refusal = {Why::LinkInMap, walk.link, 0};
        return false;
    }

    LoadRecord record;
    record.map = mapName;
    record.stage = Stage::Saving;
    record.entries.reserve(walk.items.size());
    const std::string reserved = text::foldCase(kStoreName);
    // Under a folder that the game folder lacks nothing can stand either:
    // those look-ups are skipped, since under Wine each one that finds
    // nothing costs a search of the folder above. Not for a name ending in
    // a dot or space, which Windows trims from the last part of a path only.
    std::unordered_set<std::string> missingFolders;
    for (const MapItem& item : walk.items) {
        if (text::foldCase(item.path) == reserved) {
            *refusal = {Why::ReservedName, item.path, 0};
            return false;
        }
        const bool inMissing = missingFolders.count(parentOf(item.path)) != 0;
        const Stamp there = inMissing ? Stamp() : stampOf(joinPath(game, item.path));
        if (item.folder && (inMissing || there.notFound) && item.path.back() != '.' && item.path.back() != ' ')
            missingFolders.insert(item.path);
        if (there.exists && there.folder != item.folder) {
            *refusal = {Why::KindClash, item.path, 0};
            return false;
        }
        Entry e;
        e.folder = item.folder;
        e.existedBefore = there.exists;
        e.path = item.path;
        record.entries.push_back(std::move(e));
    }

    const std::string store = storeFolder(game);
    if (const DWORD error = makeFolders(store)) {
        *refusal = {Why::CannotSave, kStoreName, error};
        return false;
    }
    SetFileAttributesA(store.c_str(), GetFileAttributesA(store.c_str()) | FILE_ATTRIBUTE_HIDDEN);
    record.id = lastId + 1;
    const auto refuse = [&](const std::string& path, DWORD error) {
        removeLoadFolder(game, record.id);
        *refusal = {Why::CannotSave, path, error};
        return false;
    };
    if (!CreateDirectoryA(loadFolder(game, record.id).c_str(), nullptr)) {
        const DWORD error = GetLastError();
        RemoveDirectoryA(store.c_str());
        *refusal = {Why::CannotSave, kStoreName, error};
        return false;
    }
    if (const DWORD error = saveRecord(game, record)) return refuse(kStoreName, error);
    step("saving");

    std::string madeFolder;
    unsigned count = 0;
    for (const Entry& e : record.entries) {
        if (e.folder || !e.existedBefore) continue;
        const std::string saved = savedPath(game, record.id, e.path);
        const std::string folder = parentOf(saved);
        if (folder != madeFolder) {
            if (const DWORD error = makeFolders(folder)) return refuse(e.path, error);
            madeFolder = folder;
        }
        if (!CopyFileA(joinPath(game, e.path).c_str(), saved.c_str(), FALSE)) return refuse(e.path, GetLastError());
        step("saved", count++);
    }
    record.stage = Stage::Copying;
    if (const DWORD error = saveRecord(game, record)) return refuse(kStoreName, error);
    step("copying");
    load->game = game;
    load->id = record.id;
    return true;
}

void finishLoad(const PendingLoad& load)
{
    std::string text;
    LoadRecord record;
    if (!readWholeFile(recordPath(load.game, load.id), &text) || !parseRecord(text, &record)) return;
    record.id = load.id;
    if (record.stage == Stage::Copying) settleLoad(load.game, record);
}

std::vector<Leftover> takeOutMap(const std::string& game, const std::string& mapName)
{
    return takeOutWhere(game, mapName, false);
}

std::vector<Leftover> takeOutAll(const std::string& game) { return takeOutWhere(game, std::string(), true); }

}  // namespace record
