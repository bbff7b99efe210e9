#include "record/take_out.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "common/ansi_text.h"
#include "common/gbk_path.h"
#include "common/make_folders.h"
#include "record/file_proof.h"
#include "record/file_stamp.h"
#include "record/parallel_reads.h"
#include "record/put_back.h"
#include "record/test_seams.h"

namespace record {

namespace {

LoadRecord* findRecord(std::vector<LoadRecord>& records, unsigned id)
{
    for (LoadRecord& r : records)
        if (r.id == id) return &r;
    return nullptr;
}

// Whether the newer load's saved copy of a file holds what the older load
// wrote there: only then is it the older map's own version, which the
// older load's take-out may replace with the bytes it displaced, or drop
// when it displaced none. Anything else is a change the player or the game
// made between the two loads, kept nowhere but in that copy: the older
// entry stays, reported as changed, as taking the newer load out first
// would leave it. The two records prove it without a read; only a print of
// the legacy kind has the copy read in that kind.
FileResult newerSavedWhatWasWritten(const Store& store, unsigned newerId, const Entry& theirs, const Entry& e,
                                     ReadBuffers& buffers, DWORD* error)
{
    if (!theirs.savedPrint.known() || !e.print.known()) return FileResult::NotKnown;
    if (theirs.savedSize != e.size) return FileResult::Changed;
    if (theirs.savedPrint.kind == e.print.kind) return theirs.savedPrint == e.print ? FileResult::Done : FileResult::Changed;
    Print saved;
    if ((*error = printOfFile(store.savedPath(newerId, theirs.path), e.print.kind, &saved, buffers)))
        return FileResult::Failed;
    return saved == e.print ? FileResult::Done : FileResult::Changed;
}

// A hand-over of a replaced file moves the older load's saved bytes (the
// game's own, or an older map's) over the newer load's, once those are
// proven to be the older load's own version, which goes with it.
FileResult moveSavedOn(const Store& store, unsigned fromId, unsigned toId, const Entry& e, const Entry& newer,
                        ReadBuffers& buffers, DWORD* error)
{
    const std::string mine = store.savedPath(fromId, e.path);
    const std::string theirs = store.savedPath(toId, e.path);
    const Stamp here = stampOf(mine);
    if (here.notFound) {
        // Moved already by a run a kill stopped before the newer record
        // said so, if the newer load's saved file holds these bytes.
        return missingOriginal(theirs, stampOf(theirs), e, buffers, error);
    }
    if (here.unknown()) {
        *error = here.error;
        return FileResult::Failed;
    }
    if (newer.existedBefore) {
        const FileResult proven = newerSavedWhatWasWritten(store, toId, newer, e, buffers, error);
        if (proven != FileResult::Done) return proven;
    }
    SetFileAttributesA(theirs.c_str(), FILE_ATTRIBUTE_NORMAL);
    if ((*error = files::makeFolders(paths::parent(theirs)))) return FileResult::Failed;
    if (MoveFileExA(mine.c_str(), theirs.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return FileResult::Done;
    *error = GetLastError();
    return FileResult::Failed;
}

Leftover leftoverOf(const Entry& e, unsigned id, FileResult result, DWORD error)
{
    Leftover l;
    l.path = e.path;
    l.load = id;
    l.added = !e.existedBefore;
    l.error = error;
    switch (result) {
    case FileResult::Changed:  l.kind = Leftover::Kind::Changed; l.error = 0; break;
    case FileResult::NotKnown: l.kind = Leftover::Kind::NotKnown; break;
    case FileResult::Failed:
    case FileResult::Done:     l.kind = leftoverKindOf(error); break;
    }
    return l;
}

}  // namespace

bool stillChanged(const Store& store, const Entry& e, ReadBuffers& buffers)
{
    const std::string target = store.gamePath(e.path);
    const Stamp now = stampOf(target);
    DWORD error = 0;
    return now.exists && holdsWhatWasWritten(target, now, e, buffers, &error) == Held::No;
}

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

bool finishMarked(const Store& store, std::vector<LoadRecord>& records, std::size_t index, CommandResult* out,
                  const JudgedPutBacks* judged)
{
    const unsigned id = records[index].id;
    std::vector<bool> done(records[index].entries.size(), false);
    ReadBuffers buffers;

    // Hand-overs: the bytes move first, and only then does the newer record
    // say what it holds now. A newer record that claimed an original it
    // never got would put nothing back, and the older load's version would
    // stay in the game folder unnoticed.
    struct Hand {
        std::size_t mine;
        LoadRecord* newer;
        std::size_t theirs;
    };
    std::vector<Hand> hands;
    std::map<unsigned, std::unordered_map<std::string, std::size_t>> newerIndex;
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
        hands.push_back({i, newer, found->second});
    }

    std::vector<LoadRecord*> touched;
    const auto touch = [&](LoadRecord* newer) {
        if (std::find(touched.begin(), touched.end(), newer) == touched.end()) touched.push_back(newer);
    };
    std::vector<const Hand*> folderHands;
    std::vector<std::string> unclaimed;  // newer loads' saved copies of the older map's version
    unsigned count = 0;
    for (const Hand& h : hands) {
        const Entry& e = records[index].entries[h.mine];
        Entry& theirs = h.newer->entries[h.theirs];
        if (e.folder) {
            folderHands.push_back(&h);  // once it is known which files stay
            continue;
        }
        DWORD error = 0;
        FileResult result = FileResult::Done;
        if (e.existedBefore) {
            result = moveSavedOn(store, id, h.newer->id, e, theirs, buffers, &error);
        } else if (theirs.existedBefore) {
            // Nothing stood there before the older load: the newer one's
            // saved bytes, when they are the older map's own version, go;
            // removed once the newer record no longer claims them, so that
            // a kill in between leaves no claim to bytes that are gone.
            result = newerSavedWhatWasWritten(store, h.newer->id, theirs, e, buffers, &error);
            if (result == FileResult::Done) unclaimed.push_back(store.savedPath(h.newer->id, theirs.path));
        }
        if (result != FileResult::Done) {
            out->leftovers.push_back(leftoverOf(e, id, result, error));
            continue;
        }
        done[h.mine] = true;
        theirs.existedBefore = e.existedBefore;
        theirs.savedSize = e.existedBefore ? e.savedSize : 0;
        theirs.savedPrint = e.existedBefore ? e.savedPrint : Print();
        touch(h.newer);
        step("handed", count++);
    }

    // Each file is proven and put back on its own, with nothing shared but
    // the folders above it, so a large load's files go back side by side:
    // most of the time is reading them for their prints. A file judged
    // already, as its saved original was checked, is only renamed, unless
    // it changed since: seconds may pass between the two on a large load,
    // and the game or the player may write it meanwhile.
    LoadRecord& record = records[index];
    std::vector<std::size_t> restoring;
    for (std::size_t i = 0; i < record.entries.size(); ++i)
        if (record.entries[i].status == EntryStatus::Restoring && !record.entries[i].folder) restoring.push_back(i);
    std::vector<FileResult> results(restoring.size(), FileResult::Failed);
    std::vector<DWORD> errors(restoring.size(), 0);
    volatile LONG putBack = 0;
    forEachInParallel(restoring.size(), [&](std::size_t k, ReadBuffers& own) {
        const Entry& e = record.entries[restoring[k]];
        const PutBack* ahead = judged ? judged->find(id, restoring[k], e) : nullptr;
        const bool stillAsJudged = ahead && unchangedSince(store.gamePath(e.path), ahead->now);
        results[k] = carryOut(store, id, e, stillAsJudged ? *ahead : judgePutBack(store, id, e, own), &errors[k]);
        step("put-back", static_cast<unsigned>(InterlockedIncrement(&putBack) - 1));
    });
    for (std::size_t k = 0; k < restoring.size(); ++k) {
        if (results[k] == FileResult::Done) done[restoring[k]] = true;
        else out->leftovers.push_back(leftoverOf(record.entries[restoring[k]], id, results[k], errors[k]));
    }

    // A folder goes with the files this load still keeps in it: handed on
    // without them, no load would remove it once they are taken out.
    const auto keepsFilesIn = [&](const std::string& folder) {
        for (std::size_t j = 0; j < record.entries.size(); ++j)
            if (!done[j] && !record.entries[j].folder && paths::isInside(record.entries[j].path, folder)) return true;
        return false;
    };
    for (const Hand* h : folderHands) {
        const Entry& e = record.entries[h->mine];
        if (keepsFilesIn(e.path)) continue;
        Entry& theirs = h->newer->entries[h->theirs];
        if (theirs.existedBefore != e.existedBefore) {
            theirs.existedBefore = e.existedBefore;
            touch(h->newer);
        }
        done[h->mine] = true;
    }
    // The newer records say what they hold only now that the bytes moved.
    for (LoadRecord* newer : touched)
        if (!store.save(*newer, &out->fault)) return false;
    step("newer-saved");
    for (const std::string& saved : unclaimed)
        if (const DWORD error = removeFile(saved)) out->unremoved.push_back({saved, error});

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
        done[i] = !keepsFilesIn(e.path);
    }

    LoadRecord after = record;
    after.entries.clear();
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
        if (done[i]) continue;
        Entry e = record.entries[i];
        e.status = EntryStatus::Written;
        after.entries.push_back(std::move(e));
    }
    if (!store.save(after, &out->fault)) return false;
    record = std::move(after);
    step("taken-out");
    if (record.entries.empty()) store.removeLoad(id, &out->unremoved);
    return true;
}

namespace {

// What is wrong with the saved file of `e` at `path`: 0, missing, of
// another size, other bytes. A file that cannot be read now is no damage
// (it is reported when its turn comes).
DWORD savedDamage(const std::string& path, const Entry& e, ReadBuffers& buffers)
{
    const Stamp saved = stampOf(path);
    if (saved.notFound || (saved.exists && saved.folder)) return ERROR_FILE_NOT_FOUND;
    if (!saved.exists || !e.savedPrint.known()) return 0;
    if (saved.size != e.savedSize) return ERROR_INVALID_DATA;
    DWORD error = 0;
    return holdsBytes(path, saved, e.savedSize, e.savedPrint, buffers, &error) == Held::No ? ERROR_CRC : 0;
}

// checkSavedFiles, and with `judged` the put-back of every file that no
// other record in `records` names judged on the same pass: its game file
// is then read beside its saved file, and the take-out only renames. A
// file that another load names too may change under an earlier take-out
// of this command, so it is judged when its turn comes.
bool checkAndJudge(const Store& store, const std::vector<const LoadRecord*>& relied,
                   const std::vector<LoadRecord>* records, JudgedPutBacks* judged, CommandResult* out)
{
    std::unordered_map<std::string, unsigned> named;
    if (records)
        for (const LoadRecord& r : *records)
            for (const Entry& e : r.entries) ++named[keyOf(e)];
    struct Check {
        const LoadRecord* record;
        std::size_t index;
        bool judge;
    };
    std::vector<Check> checks;
    for (const LoadRecord* r : relied)
        for (std::size_t i = 0; i < r->entries.size(); ++i) {
            const Entry& e = r->entries[i];
            if (e.folder || e.status != EntryStatus::Written) continue;
            const bool judge = judged && named[keyOf(e)] == 1;
            if (judge || e.existedBefore) checks.push_back({r, i, judge});
        }
    std::vector<DWORD> found(checks.size(), 0);
    std::vector<PutBack> ahead(checks.size());
    forEachInParallel(checks.size(), [&](std::size_t i, ReadBuffers& buffers) {
        const Check& c = checks[i];
        const Entry& e = c.record->entries[c.index];
        if (c.judge) ahead[i] = judgePutBack(store, c.record->id, e, buffers, &found[i]);
        else found[i] = savedDamage(store.savedPath(c.record->id, e.path), e, buffers);
    });
    step("checked");
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (!found[i]) continue;
        out->halt = Halt::Damaged;
        out->fault = {store.savedPath(checks[i].record->id, checks[i].record->entries[checks[i].index].path), found[i]};
        return false;
    }
    for (std::size_t i = 0; i < checks.size(); ++i)
        if (checks[i].judge) judged->add(checks[i].record->id, checks[i].index, std::move(ahead[i]));
    return true;
}

}  // namespace

bool checkSavedFiles(const Store& store, const std::vector<const LoadRecord*>& relied, CommandResult* out)
{
    return checkAndJudge(store, relied, nullptr, nullptr, out);
}

bool takeOut(const Store& store, std::vector<LoadRecord>& records, std::size_t index, CommandResult* out,
             const JudgedPutBacks* judged)
{
    std::vector<LoadRecord> planned = records;
    markTakeOut(planned, index);
    if (!store.save(planned[index], &out->fault)) return false;
    records[index] = std::move(planned[index]);
    step("marked");
    return finishMarked(store, records, index, out, judged);
}

bool takeOutWhere(const Store& store, std::vector<LoadRecord>& records, const std::string& mapName, bool all,
                  CommandResult* result)
{
    // Every saved file these take-outs rely on is checked before the first
    // of them changes anything; the files they put back are read on the
    // same pass.
    std::vector<const LoadRecord*> relied;
    for (const LoadRecord& r : records)
        if (all || paths::sameName(r.map, mapName)) relied.push_back(&r);
    JudgedPutBacks judged;
    if (!checkAndJudge(store, relied, &records, &judged, result)) return false;
    for (std::size_t i = records.size(); i-- > 0;) {
        if (!all && !paths::sameName(records[i].map, mapName)) continue;
        if (!takeOut(store, records, i, result, &judged)) {
            result->halt = Halt::RecordFault;
            return false;
        }
        if (records[i].entries.empty()) records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return true;
}

void dropEmpty(std::vector<LoadRecord>& records)
{
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const LoadRecord& r) { return r.entries.empty(); }),
                  records.end());
}

}  // namespace record
