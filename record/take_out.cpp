#include "record/take_out.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "common/ansi_text.h"
#include "common/gbk_path.h"
#include "common/make_folders.h"
#include "record/file_compare.h"
#include "record/file_stamp.h"
#include "record/parallel_reads.h"

namespace record {

namespace {

LoadRecord* findRecord(std::vector<LoadRecord>& records, unsigned id)
{
    for (LoadRecord& r : records)
        if (r.id == id) return &r;
    return nullptr;
}

enum class Match { Yes, No, Unknown };

// Whether the file at `path` (stamped `now`) holds the bytes the load wrote.
// The stamps prove a difference; where they agree, the fingerprint decides,
// computed of the recorded print's kind (an older record's is not SHA-256).
// A record without a fingerprint cannot tell, and then the file counts as
// changed: the saved bytes stay. Unknown (with the error) when the file
// cannot be read.
Match holdsWhatWasWritten(const std::string& path, const Stamp& now, const Entry& e, DWORD* error,
                          ReadBuffers& buffers)
{
    if (!e.print.known() || !now.exists || now.folder || now.size != e.size || now.time != e.time) return Match::No;
    Fingerprint print;
    if ((*error = fingerprintFile(path, e.print.kind, &print, buffers))) return Match::Unknown;
    return print == e.print ? Match::Yes : Match::No;
}

// Whether two files hold the same bytes: different stamps may prove that
// they do not, the bytes prove that they do.
Match sameBytes(const std::string& a, const Stamp& stampA, const std::string& b, const Stamp& stampB,
                DWORD* error, Fingerprint* printA, ReadBuffers& buffers)
{
    if (!stampA.exists || !stampB.exists || stampA.folder || stampB.folder || stampA.size != stampB.size)
        return Match::No;
    switch (compareFiles(a, b, printA, error, buffers)) {
    case Sameness::Same:      return Match::Yes;
    case Sameness::Different: return Match::No;
    case Sameness::Unknown:   break;
    }
    return Match::Unknown;
}

enum class PutBack { Done, Changed, Failed };

// The newest load of a file puts back what it displaced, if the game file
// is still what the load wrote.
PutBack putBackFile(const Store& store, unsigned id, const Entry& e, DWORD* error, ReadBuffers& buffers)
{
    const std::string target = store.gamePath(e.path);
    const Stamp now = stampOf(target);
    if (now.unknown()) {
        *error = now.error;
        return PutBack::Failed;
    }

    if (!e.existedBefore) {
        if (now.notFound) return PutBack::Done;
        switch (holdsWhatWasWritten(target, now, e, error, buffers)) {
        case Match::Yes:     break;
        case Match::No:      return PutBack::Changed;
        case Match::Unknown: return PutBack::Failed;
        }
        *error = removeFile(target);
        return *error ? PutBack::Failed : PutBack::Done;
    }

    const std::string saved = store.savedPath(id, e.path);
    const Stamp original = stampOf(saved);
    // Gone from the store means it was put back (or handed on) already.
    if (original.notFound) return PutBack::Done;
    if (original.unknown()) {
        *error = original.error;
        return PutBack::Failed;
    }
    if (now.exists) {
        switch (holdsWhatWasWritten(target, now, e, error, buffers)) {
        case Match::Yes:     break;
        case Match::Unknown: return PutBack::Failed;
        case Match::No:
            switch (sameBytes(target, now, saved, original, error, nullptr, buffers)) {
            case Match::No:      return PutBack::Changed;
            case Match::Unknown: return PutBack::Failed;
            case Match::Yes:     break;
            }
            // The original is in place already: the saved copy is not needed.
            removeFile(saved);
            return PutBack::Done;
        }
    }
    if (now.exists) SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    else if (const DWORD made = files::makeFolders(store.gamePath(paths::parent(e.path)))) {
        *error = made;
        return PutBack::Failed;
    }
    if (MoveFileExA(saved.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return PutBack::Done;
    *error = GetLastError();
    return PutBack::Failed;
}

// A hand-over of a replaced file moves the older load's saved bytes (the
// game's own, or an older map's) over the newer load's (the older load's
// own version, which goes with it). 0 or the Windows error.
DWORD moveSavedOn(const Store& store, unsigned fromId, unsigned toId, const Entry& e)
{
    const std::string mine = store.savedPath(fromId, e.path);
    const Stamp here = stampOf(mine);
    if (here.notFound) return 0;  // moved already
    if (here.unknown()) return here.error;
    const std::string theirs = store.savedPath(toId, e.path);
    SetFileAttributesA(theirs.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (const DWORD made = files::makeFolders(paths::parent(theirs))) return made;
    if (MoveFileExA(mine.c_str(), theirs.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    return GetLastError();
}

}  // namespace

std::string keyOf(const Entry& e) { return (e.folder ? "D" : "F") + text::foldCase(e.path); }

bool hasMarks(const LoadRecord& record)
{
    for (const Entry& e : record.entries)
        if (e.status == EntryStatus::Handing || e.status == EntryStatus::Restoring) return true;
    return false;
}

void markTakeOut(std::vector<LoadRecord>& records, std::size_t index)
{
    // The next newer load of each item: filled from the newest down, so the
    // oldest newer one wins.
    std::unordered_map<std::string, unsigned> next;
    for (std::size_t n = records.size(); n-- > index + 1;)
        for (const Entry& e : records[n].entries) next[keyOf(e)] = records[n].id;
    for (Entry& e : records[index].entries) {
        const auto found = next.find(keyOf(e));
        if (found == next.end()) {
            e.status = EntryStatus::Restoring;
        } else {
            e.status = EntryStatus::Handing;
            e.handTo = found->second;
        }
    }
}

bool finishMarked(const Store& store, std::vector<LoadRecord>& records, std::size_t index,
                  std::vector<Leftover>* leftovers, StoreFault* fault)
{
    const unsigned id = records[index].id;
    std::vector<bool> done(records[index].entries.size(), false);

    // Hand-overs, first in the newer records: a newer load that inherits
    // "there was nothing before" must say so before its saved bytes (the
    // older load's version) go, or it would later leave that version in
    // the game folder.
    struct Hand {
        std::size_t mine;
        LoadRecord* newer;
        std::size_t theirs;
    };
    std::vector<Hand> hands;
    std::map<unsigned, std::unordered_map<std::string, std::size_t>> newerIndex;
    std::vector<LoadRecord*> touched;
    for (std::size_t i = 0; i < records[index].entries.size(); ++i) {
        Entry& e = records[index].entries[i];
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
        Entry& theirs = newer->entries[found->second];
        if (theirs.existedBefore != e.existedBefore) {
            theirs.existedBefore = e.existedBefore;
            if (std::find(touched.begin(), touched.end(), newer) == touched.end()) touched.push_back(newer);
        }
        hands.push_back({i, newer, found->second});
    }
    for (LoadRecord* newer : touched)
        if (!store.save(*newer, fault)) return false;
    step("newer-saved");

    unsigned count = 0;
    for (const Hand& h : hands) {
        Entry& e = records[index].entries[h.mine];
        DWORD error = 0;
        if (!e.folder)
            error = e.existedBefore ? moveSavedOn(store, id, h.newer->id, e)
                                    : removeFile(store.savedPath(h.newer->id, e.path));
        if (error) {
            leftovers->push_back({e.path, error, id, !e.existedBefore});
            continue;
        }
        done[h.mine] = true;
        step("handed", count++);
    }

    count = 0;
    LoadRecord& record = records[index];
    ReadBuffers buffers;  // one thread puts back, one file at a time
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
        Entry& e = record.entries[i];
        if (e.status != EntryStatus::Restoring || e.folder) continue;
        DWORD error = 0;
        switch (putBackFile(store, id, e, &error, buffers)) {
        case PutBack::Done:    done[i] = true; break;
        case PutBack::Changed: leftovers->push_back({e.path, 0, id, !e.existedBefore}); break;
        case PutBack::Failed:  leftovers->push_back({e.path, error, id, !e.existedBefore}); break;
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
        const std::string target = store.gamePath(e.path);
        const Stamp now = stampOf(target);
        if (now.notFound || (now.exists && !now.folder) || RemoveDirectoryA(target.c_str())) {
            done[i] = true;
            continue;
        }
        bool stillMine = false;
        for (std::size_t j = 0; j < record.entries.size() && !stillMine; ++j)
            stillMine = !done[j] && !record.entries[j].folder && paths::isInside(record.entries[j].path, e.path);
        done[i] = !stillMine;
    }

    LoadRecord after = record;
    after.entries.clear();
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
        if (done[i]) continue;
        Entry e = record.entries[i];
        e.status = EntryStatus::Written;
        after.entries.push_back(std::move(e));
    }
    if (!store.save(after, fault)) return false;
    record = std::move(after);
    step("taken-out");
    if (record.entries.empty()) store.removeLoad(id);
    return true;
}

bool takeOut(const Store& store, std::vector<LoadRecord>& records, std::size_t index,
             std::vector<Leftover>* leftovers, StoreFault* fault)
{
    std::vector<LoadRecord> planned = records;
    markTakeOut(planned, index);
    if (!store.save(planned[index], fault)) return false;
    records[index] = std::move(planned[index]);
    step("marked");
    return finishMarked(store, records, index, leftovers, fault);
}

namespace {

// What the copy did to one entry of a copying load.
struct SettledEntry {
    bool keep = true;
    Entry entry;
    std::string unneeded;  // a saved original the game folder still holds
};

SettledEntry settleEntry(const Store& store, const LoadRecord& record, const Entry& planned, ReadBuffers& buffers)
{
    SettledEntry out;
    Entry& e = out.entry;
    e = planned;
    const std::string target = store.gamePath(e.path);
    const Stamp now = stampOf(target);
    e.print = Fingerprint();
    if (e.folder) {
        out.keep = e.existedBefore || (now.exists && now.folder);
    } else if (e.status == EntryStatus::Candidate || !e.existedBefore) {
        // Whatever file stands where nothing stood was written by the
        // copy; one that cannot be looked at stays recorded.
        out.keep = now.unknown() || (now.exists && !now.folder);
        if (out.keep && now.exists) fingerprintFile(target, PrintKind::Sha256, &e.print, buffers);
    } else if (now.exists && !now.folder) {
        // What the copy meant to write is the map's own file.
        const std::string source = paths::join(record.source, e.path);
        const Stamp mapFile = stampOf(source);
        DWORD error = 0;
        if (!(now.agreesWith(mapFile) &&
              sameBytes(target, now, source, mapFile, &error, &e.print, buffers) == Match::Yes)) {
            const std::string saved = store.savedPath(record.id, e.path);
            if (sameBytes(target, now, saved, stampOf(saved), &error, nullptr, buffers) == Match::Yes) {
                out.keep = false;  // the copy left the game's file alone
                out.unneeded = saved;
            } else {
                fingerprintFile(target, PrintKind::Sha256, &e.print, buffers);  // written, not wholly the map's
            }
        }
    }
    // A replaced file now missing or unreadable stays recorded: its saved
    // bytes go back once it can be looked at.
    e.status = EntryStatus::Written;
    // A folder's stamp says nothing about what the load wrote.
    const bool stamped = now.exists && !e.folder;
    e.size = stamped ? now.size : 0;
    e.time = stamped ? now.time : 0;
    return out;
}

}  // namespace

bool settle(const Store& store, LoadRecord& record, StoreFault* fault)
{
    // Each entry only reads the three folders, so they are looked at side
    // by side; the record is then written once.
    std::vector<SettledEntry> looked(record.entries.size());
    forEachInParallel(looked.size(), [&](std::size_t i, ReadBuffers& buffers) {
        looked[i] = settleEntry(store, record, record.entries[i], buffers);
    });
    LoadRecord settled = record;
    settled.entries.clear();
    std::vector<std::string> unneeded;
    bool wroteSomething = false;
    for (SettledEntry& s : looked) {
        if (!s.unneeded.empty()) unneeded.push_back(std::move(s.unneeded));
        if (!s.keep) continue;
        wroteSomething |= !s.entry.folder || !s.entry.existedBefore;
        settled.entries.push_back(std::move(s.entry));
    }
    settled.stage = Stage::Loaded;
    if (!wroteSomething) settled.entries.clear();
    if (!store.save(settled, fault)) return false;
    record = std::move(settled);
    step("settled");
    if (record.entries.empty()) {
        store.removeLoad(record.id);
        return true;
    }
    for (const std::string& saved : unneeded) removeFile(saved);
    return true;
}

void dropEmpty(std::vector<LoadRecord>& records)
{
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const LoadRecord& r) { return r.entries.empty(); }),
                  records.end());
}

bool completeRecords(const Store& store, StoreContents& contents, StoreFault* fault)
{
    store.tidy(contents);
    contents.untidy.clear();
    std::vector<LoadRecord>& records = contents.records;
    for (LoadRecord& r : records) {
        if (r.stage == Stage::Saving) {
            store.removeLoad(r.id);
            r.entries.clear();
        } else if (r.stage == Stage::Copying) {
            if (!settle(store, r, fault)) return false;
        }
    }
    // A load with nothing left may still have its folder (a kill between
    // the last record and the folder's removal): removed here.
    std::vector<Leftover> ignored;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (hasMarks(records[i])) {
            if (!finishMarked(store, records, i, &ignored, fault)) return false;
        } else if (records[i].entries.empty()) {
            store.removeLoad(records[i].id);
        }
    }
    dropEmpty(records);
    return true;
}

}  // namespace record
