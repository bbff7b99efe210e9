#include "record/take_out.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "common/ansi_text.h"
#include "common/gbk_path.h"
#include "common/make_folders.h"
#include "common/path_forms.h"
#include "common/scoped_win.h"
#include "record/file_compare.h"
#include "record/file_stamp.h"
#include "record/parallel_reads.h"
#include "record/test_seams.h"

namespace record {

namespace {

LoadRecord* findRecord(std::vector<LoadRecord>& records, unsigned id)
{
    for (LoadRecord& r : records)
        if (r.id == id) return &r;
    return nullptr;
}

enum class Match { Yes, No, Unknown };

// Lets the file at `path` (stamped `now`) be replaced by a rename. A
// read-only file refuses it; hidden and system files are cleared with it,
// since replacing those is refused by some calls too. Only a file that
// needs it pays for the clearing: under Wine it is a round trip to the
// server per file.
void letBeReplaced(const std::string& path, const Stamp& now)
{
    constexpr DWORD kRefusing = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if (now.exists && (now.attributes & kRefusing)) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Whether the file at `path` holds the bytes a record vouches for (size and
// print). Only a different size proves a difference without reading: a new
// time alone is not new bytes (a move through an archive or onto FAT, a
// tool that resets times), so where the sizes agree the print decides.
// Without a print the answer is not known. Unknown also when the file
// cannot be read (with the error). The file is printed in the recorded
// print's kind, so a record of an earlier kind is judged by its own.
enum class Held { Yes, No, NotKnown, Unreadable };
Held holdsBytes(const std::string& path, const Stamp& now, std::uint64_t size, const Print& print,
                ReadBuffers& buffers, DWORD* error)
{
    if (!now.exists || now.folder || now.size != size) return Held::No;
    if (!print.known()) return Held::NotKnown;
    Print actual;
    if ((*error = printOfFile(path, print.kind, &actual, buffers))) return Held::Unreadable;
    return actual == print ? Held::Yes : Held::No;
}

Held holdsWhatWasWritten(const std::string& path, const Stamp& now, const Entry& e, ReadBuffers& buffers,
                         DWORD* error)
{
    return holdsBytes(path, now, e.size, e.print, buffers, error);
}

// Whether two files hold the same bytes: different sizes prove that they
// do not, the bytes prove that they do.
Match sameBytes(const std::string& a, const Stamp& stampA, const std::string& b, const Stamp& stampB,
                ReadBuffers& buffers, DWORD* error, Print* printA = nullptr, DWORD* unflushedA = nullptr)
{
    if (!stampA.exists || !stampB.exists || stampA.folder || stampB.folder || stampA.size != stampB.size)
        return Match::No;
    switch (compareFiles(a, b, printA, error, buffers, unflushedA)) {
    case Sameness::Same:      return Match::Yes;
    case Sameness::Different: return Match::No;
    case Sameness::Unknown:   break;
    }
    return Match::Unknown;
}

// What happened to one file of a take-out.
enum class Outcome { Done, Changed, NotKnown, Failed };

Outcome outcomeOf(Held held)
{
    switch (held) {
    case Held::Yes:        return Outcome::Done;
    case Held::No:         return Outcome::Changed;
    case Held::NotKnown:   return Outcome::NotKnown;
    case Held::Unreadable: return Outcome::Failed;
    }
    return Outcome::Failed;
}

// A saved original that is not where its record says: done only when the
// game file holds its bytes (a put-back that a kill stopped before its
// record); anything else is not known, and the record keeps the entry. A
// game file that merely differs from what the load wrote proves nothing:
// the player may have changed it, and the original be lost. An entry
// without a saved print (its saved file was gone when its record of
// version 2 earned its prints) is never proven so.
Outcome missingOriginal(const std::string& target, const Stamp& now, const Entry& e, ReadBuffers& buffers,
                        DWORD* error)
{
    switch (holdsBytes(target, now, e.savedSize, e.savedPrint, buffers, error)) {
    case Held::Yes:        return Outcome::Done;
    case Held::Unreadable: return Outcome::Failed;
    case Held::No:
    case Held::NotKnown:   break;
    }
    *error = ERROR_FILE_NOT_FOUND;
    return Outcome::NotKnown;
}

// The newest load of a file puts back what it displaced, if the game file
// is still what the load wrote.
Outcome putBackFile(const Store& store, unsigned id, const Entry& e, ReadBuffers& buffers, DWORD* error)
{
    const std::string target = store.gamePath(e.path);
    const Stamp now = stampOf(target);
    if (now.unknown()) {
        *error = now.error;
        return Outcome::Failed;
    }

    if (!e.existedBefore) {
        if (now.notFound) return Outcome::Done;
        const Outcome judged = outcomeOf(holdsWhatWasWritten(target, now, e, buffers, error));
        if (judged != Outcome::Done) return judged;
        *error = removeFile(target);
        return *error ? Outcome::Failed : Outcome::Done;
    }

    const std::string saved = store.savedPath(id, e.path);
    const Stamp original = stampOf(saved);
    if (original.notFound) return missingOriginal(target, now, e, buffers, error);
    if (original.unknown()) {
        *error = original.error;
        return Outcome::Failed;
    }
    if (now.exists) {
        const Outcome judged = outcomeOf(holdsWhatWasWritten(target, now, e, buffers, error));
        if (judged == Outcome::Failed) return judged;
        if (judged != Outcome::Done) {
            switch (sameBytes(target, now, saved, original, buffers, error)) {
            case Match::No:      return judged;
            case Match::Unknown: return Outcome::Failed;
            case Match::Yes:     break;
            }
            // The original's bytes are in place already: the saved copy is
            // not needed, and the entry is done even if it stays behind.
            removeFile(saved);
            return Outcome::Done;
        }
    }
    if (now.exists) letBeReplaced(target, now);
    else if (const DWORD made = files::makeFolders(store.gamePath(paths::parent(e.path)))) {
        *error = made;
        return Outcome::Failed;
    }
    if (MoveFileExA(saved.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return Outcome::Done;
    *error = GetLastError();
    return Outcome::Failed;
}

// Whether the newer load's saved copy of a file holds what the older load
// wrote there: only then is it the older map's own version, which the
// older load's take-out may replace with the bytes it displaced, or drop
// when it displaced none. Anything else is a change the player or the game
// made between the two loads, kept nowhere but in that copy: the older
// entry stays, reported as changed, as taking the newer load out first
// would leave it. The two records prove it without a read; only a print of
// the legacy kind has the copy read in that kind.
Outcome newerSavedWhatWasWritten(const Store& store, unsigned newerId, const Entry& theirs, const Entry& e,
                                 ReadBuffers& buffers, DWORD* error)
{
    if (!theirs.savedPrint.known() || !e.print.known()) return Outcome::NotKnown;
    if (theirs.savedSize != e.size) return Outcome::Changed;
    if (theirs.savedPrint.kind == e.print.kind) return theirs.savedPrint == e.print ? Outcome::Done : Outcome::Changed;
    Print saved;
    if ((*error = printOfFile(store.savedPath(newerId, theirs.path), e.print.kind, &saved, buffers)))
        return Outcome::Failed;
    return saved == e.print ? Outcome::Done : Outcome::Changed;
}

// A hand-over of a replaced file moves the older load's saved bytes (the
// game's own, or an older map's) over the newer load's, once those are
// proven to be the older load's own version, which goes with it.
Outcome moveSavedOn(const Store& store, unsigned fromId, unsigned toId, const Entry& e, const Entry& newer,
                    ReadBuffers& buffers, DWORD* error)
{
    const std::string mine = store.savedPath(fromId, e.path);
    const std::string theirs = store.savedPath(toId, e.path);
    const Stamp here = stampOf(mine);
    if (here.notFound) {
        // Moved already by a run a kill stopped before the newer record
        // said so, if the newer load's saved file holds these bytes.
        const Stamp there = stampOf(theirs);
        switch (holdsBytes(theirs, there, e.savedSize, e.savedPrint, buffers, error)) {
        case Held::Yes:        return Outcome::Done;
        case Held::Unreadable: return Outcome::Failed;
        case Held::No:
        case Held::NotKnown:   break;
        }
        *error = ERROR_FILE_NOT_FOUND;
        return Outcome::NotKnown;
    }
    if (here.unknown()) {
        *error = here.error;
        return Outcome::Failed;
    }
    if (newer.existedBefore) {
        const Outcome proven = newerSavedWhatWasWritten(store, toId, newer, e, buffers, error);
        if (proven != Outcome::Done) return proven;
    }
    SetFileAttributesA(theirs.c_str(), FILE_ATTRIBUTE_NORMAL);
    if ((*error = files::makeFolders(paths::parent(theirs)))) return Outcome::Failed;
    if (MoveFileExA(mine.c_str(), theirs.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Outcome::Done;
    *error = GetLastError();
    return Outcome::Failed;
}

Leftover leftoverOf(const Entry& e, unsigned id, Outcome outcome, DWORD error)
{
    Leftover l;
    l.path = e.path;
    l.load = id;
    l.added = !e.existedBefore;
    l.error = error;
    switch (outcome) {
    case Outcome::Changed:  l.kind = Leftover::Kind::Changed; l.error = 0; break;
    case Outcome::NotKnown: l.kind = Leftover::Kind::NotKnown; break;
    case Outcome::Failed:
    case Outcome::Done:     l.kind = leftoverKindOf(error); break;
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

bool finishMarked(const Store& store, std::vector<LoadRecord>& records, std::size_t index, CommandResult* out)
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
        Outcome outcome = Outcome::Done;
        if (e.existedBefore) {
            outcome = moveSavedOn(store, id, h.newer->id, e, theirs, buffers, &error);
        } else if (theirs.existedBefore) {
            // Nothing stood there before the older load: the newer one's
            // saved bytes, when they are the older map's own version, go;
            // removed once the newer record no longer claims them, so that
            // a kill in between leaves no claim to bytes that are gone.
            outcome = newerSavedWhatWasWritten(store, h.newer->id, theirs, e, buffers, &error);
            if (outcome == Outcome::Done) unclaimed.push_back(store.savedPath(h.newer->id, theirs.path));
        }
        if (outcome != Outcome::Done) {
            out->leftovers.push_back(leftoverOf(e, id, outcome, error));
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
    // most of the time is reading them for their prints.
    LoadRecord& record = records[index];
    std::vector<std::size_t> restoring;
    for (std::size_t i = 0; i < record.entries.size(); ++i)
        if (record.entries[i].status == EntryStatus::Restoring && !record.entries[i].folder) restoring.push_back(i);
    std::vector<Outcome> outcomes(restoring.size(), Outcome::Failed);
    std::vector<DWORD> errors(restoring.size(), 0);
    volatile LONG putBack = 0;
    forEachInParallel(restoring.size(), [&](std::size_t k, ReadBuffers& own) {
        outcomes[k] = putBackFile(store, id, record.entries[restoring[k]], own, &errors[k]);
        step("put-back", static_cast<unsigned>(InterlockedIncrement(&putBack) - 1));
    });
    for (std::size_t k = 0; k < restoring.size(); ++k) {
        if (outcomes[k] == Outcome::Done) done[restoring[k]] = true;
        else out->leftovers.push_back(leftoverOf(record.entries[restoring[k]], id, outcomes[k], errors[k]));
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

bool checkSavedFiles(const Store& store, const std::vector<const LoadRecord*>& relied, CommandResult* out)
{
    struct Check {
        std::string path;
        const Entry* entry;
    };
    std::vector<Check> checks;
    for (const LoadRecord* r : relied)
        for (const Entry& e : r->entries)
            if (!e.folder && e.existedBefore && e.status == EntryStatus::Written)
                checks.push_back({store.savedPath(r->id, e.path), &e});
    // 0, or what is wrong with the saved file: missing, of another size,
    // other bytes; a file that cannot be read now is no damage (it is
    // reported when its turn comes).
    std::vector<DWORD> found(checks.size(), 0);
    forEachInParallel(checks.size(), [&](std::size_t i, ReadBuffers& buffers) {
        const Check& c = checks[i];
        const Stamp saved = stampOf(c.path);
        if (saved.notFound || (saved.exists && saved.folder)) {
            found[i] = ERROR_FILE_NOT_FOUND;
            return;
        }
        if (!saved.exists || !c.entry->savedPrint.known()) return;
        if (saved.size != c.entry->savedSize) {
            found[i] = ERROR_INVALID_DATA;
            return;
        }
        DWORD error = 0;
        if (holdsBytes(c.path, saved, c.entry->savedSize, c.entry->savedPrint, buffers, &error) == Held::No)
            found[i] = ERROR_CRC;
    });
    step("checked");
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (!found[i]) continue;
        out->halt = Halt::Damaged;
        out->fault = {checks[i].path, found[i]};
        return false;
    }
    return true;
}

bool takeOut(const Store& store, std::vector<LoadRecord>& records, std::size_t index, CommandResult* out)
{
    std::vector<LoadRecord> planned = records;
    markTakeOut(planned, index);
    if (!store.save(planned[index], &out->fault)) return false;
    records[index] = std::move(planned[index]);
    step("marked");
    return finishMarked(store, records, index, out);
}

bool takeOutWhere(const Store& store, std::vector<LoadRecord>& records, const std::string& mapName, bool all,
                  CommandResult* result)
{
    // Every saved file these take-outs rely on is checked before the first
    // of them changes anything.
    std::vector<const LoadRecord*> relied;
    for (const LoadRecord& r : records)
        if (all || paths::sameName(r.map, mapName)) relied.push_back(&r);
    if (!checkSavedFiles(store, relied, result)) return false;
    for (std::size_t i = records.size(); i-- > 0;) {
        if (!all && !paths::sameName(records[i].map, mapName)) continue;
        if (!takeOut(store, records, i, result)) {
            result->halt = Halt::RecordFault;
            return false;
        }
        if (records[i].entries.empty()) records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return true;
}

namespace {

// What the copy did to one entry of a copying load.
struct SettledEntry {
    bool keep = true;
    bool asMap = true;     // the file holds the map's bytes (or is no file of the map)
    bool unsure = false;   // kept without a print: its bytes could not be made sure of on the disk
    Entry entry;
    std::string unneeded;  // a saved original the game folder still holds
};

// The map's file that the copy writes at an entry's path: at a "keep both"
// name ("名字 (2).ext", see load_sequence.cpp), the map's "名字.ext".
std::string mapFileOf(const Entry& e)
{
    if (e.status != EntryStatus::Candidate) return e.path;
    const std::string name = paths::lastName(e.path);
    std::size_t dot = name.rfind('.');
    if (dot == 0 || dot == std::string::npos) dot = name.size();
    const std::size_t open = name.rfind(" (", dot);
    if (open == std::string::npos || dot < 1 || name[dot - 1] != ')') return e.path;
    return e.path.substr(0, e.path.size() - name.size()) + name.substr(0, open) + name.substr(dot);
}

// A file the record will vouch for (one it keeps with a print) must be on
// the disk first: a power cut after the record but before the system wrote
// the copy's bytes back would leave zeros behind the recorded size. Each is
// flushed through the handle that printed it, as soon as it is judged, so
// the disk writes it back while the next ones are read; one whose flush
// fails is kept without a print, vouched for by nobody.
//
// Right after the copy this run made, a file where nothing stood was
// written by that copy. A recovery may come days after a kill, and the
// game may have written there meanwhile: it claims a file only when it
// holds the map file's bytes, or the first of them (the kill stopped the
// copy part-way). Anything else stays recorded without a print, so that
// no take-out removes it or puts an original over it: it is not known.
SettledEntry settleEntry(const Store& store, const LoadRecord& record, const Entry& planned, Settling how,
                         ReadBuffers& buffers)
{
    SettledEntry out;
    Entry& e = out.entry;
    e = planned;
    const std::string target = store.gamePath(e.path);
    const std::string source = paths::join(record.source, mapFileOf(e));
    const Stamp now = stampOf(target);
    const bool recovering = how == Settling::InRecovery;
    e.print = Print();
    DWORD error = 0, unflushed = 0;
    if (e.folder) {
        out.keep = e.existedBefore || (now.exists && now.folder);
    } else if (e.status == EntryStatus::Candidate || !e.existedBefore) {
        // A file that cannot be looked at stays recorded.
        out.keep = now.unknown() || (now.exists && !now.folder);
        const Stamp mapFile = e.status == EntryStatus::Candidate ? Stamp() : stampOf(source);
        out.asMap = e.status == EntryStatus::Candidate || (now.exists && mapFile.exists && now.size == mapFile.size);
        if (out.keep && now.exists) {
            if (!recovering) printOfFileAndFlush(target, &e.print, buffers, &unflushed);
            else if (compareCopy(target, source, &e.print, &error, buffers, &unflushed) == Copied::Other)
                e.print = Print();
        }
    } else if (now.exists && !now.folder) {
        // What the copy meant to write is the map's own file.
        const Copied copied =
            recovering ? compareCopy(target, source, &e.print, &error, buffers, &unflushed)
            : sameBytes(target, now, source, stampOf(source), buffers, &error, &e.print, &unflushed) == Match::Yes
                ? Copied::Whole
                : Copied::Other;
        if (copied != Copied::Whole) {
            out.asMap = false;
            const std::string saved = store.savedPath(record.id, e.path);
            const Stamp savedStamp = stampOf(saved);
            if (sameBytes(target, now, saved, savedStamp, buffers, &error) == Match::Yes) {
                out.keep = false;  // the copy left the game's file alone
                out.unneeded = saved;
            } else if (savedStamp.notFound &&
                       holdsBytes(target, now, e.savedSize, e.savedPrint, buffers, &error) == Held::Yes) {
                out.keep = false;  // its original went back already (a load undone for a full disk)
            } else if (!recovering) {
                printOfFileAndFlush(target, &e.print, buffers, &unflushed);  // written, not wholly the map's
            } else if (copied != Copied::CutShort) {
                e.print = Print();  // neither the map's bytes nor the original's: not known
            }
        }
    } else {
        out.asMap = false;
    }
    if (out.keep && e.print.known() && unflushed) {
        e.print = Print();
        out.unsure = true;
    }
    // Whether it arrived whole can only be told through paths that name it.
    if (paths::hasTrimmedName(e.path)) out.asMap = true;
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

bool settle(const Store& store, LoadRecord& record, Settling how, CommandResult* out, SettleNotes* notes)
{
    // Each entry only reads the three folders, so they are looked at side
    // by side; the record is then written once.
    std::vector<SettledEntry> looked(record.entries.size());
    forEachInParallel(looked.size(), [&](std::size_t i, ReadBuffers& buffers) {
        looked[i] = settleEntry(store, record, record.entries[i], how, buffers);
    });
    step("looked");
    LoadRecord settled = record;
    settled.entries.clear();
    std::vector<std::string> unneeded;
    SettleNotes found;
    bool wroteSomething = false;
    for (SettledEntry& s : looked) {
        found.notAsMap += s.asMap ? 0 : 1;
        if (!s.unneeded.empty()) unneeded.push_back(std::move(s.unneeded));
        if (!s.keep) continue;
        if (s.unsure) found.unsure.push_back(s.entry.path);
        wroteSomething |= !s.entry.folder || !s.entry.existedBefore;
        settled.entries.push_back(std::move(s.entry));
    }
    settled.stage = Stage::Loaded;
    if (!wroteSomething) {
        settled.entries.clear();
        found.unsure.clear();
    }
    if (notes) *notes = std::move(found);
    if (!store.save(settled, &out->fault)) return false;
    record = std::move(settled);
    step("settled");
    if (record.entries.empty()) {
        store.removeLoad(record.id, &out->unremoved);
        return true;
    }
    // Dropped from the record already: one that stays is only clutter in
    // the load's folder, removed with it.
    for (const std::string& saved : unneeded)
        if (const DWORD error = removeFile(saved)) out->unremoved.push_back({saved, error});
    return true;
}

bool isDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

void undoUnsettled(const Store& store, const LoadRecord& record)
{
    // Only what the record vouches for and the bytes prove: a file that
    // holds the map's own bytes was written by this copy, and the map keeps
    // them; a saved original goes back over it by a rename.
    forEachInParallel(record.entries.size(), [&](std::size_t i, ReadBuffers& buffers) {
        const Entry& e = record.entries[i];
        if (e.folder || e.status == EntryStatus::Candidate) return;
        const std::string target = store.gamePath(e.path);
        const std::string source = paths::join(record.source, e.path);
        DWORD error = 0;
        const Stamp now = stampOf(target);
        if (sameBytes(target, now, source, stampOf(source), buffers, &error) != Match::Yes) return;
        if (!e.existedBefore) {
            removeFile(target);
            return;
        }
        const std::string saved = store.savedPath(record.id, e.path);
        if (stampOf(saved).exists) {
            letBeReplaced(target, now);
            MoveFileExA(saved.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        }
    });
}

// Records of version 2 kept no print of their saved files, so a saved file
// gone missing could only be guessed at. Each earns its prints once, from
// the saved files as its first owner finds them, and is written back as
// version 3; from then on a saved file is checked like any other, and one
// that is gone is not known. A saved file gone already stays without a
// print. The prints are used by this command even when the record cannot
// be written now: the next owner makes them again from the same files.
void printSavedFiles(const Store& store, std::vector<LoadRecord>& records)
{
    for (LoadRecord& r : records) {
        if (r.stage == Stage::Saving) continue;
        std::vector<std::size_t> unprinted;
        for (std::size_t i = 0; i < r.entries.size(); ++i) {
            const Entry& e = r.entries[i];
            if (!e.folder && e.existedBefore && e.status != EntryStatus::Candidate && !e.savedPrint.known())
                unprinted.push_back(i);
        }
        if (unprinted.empty()) continue;
        volatile LONG printed = 0;
        forEachInParallel(unprinted.size(), [&](std::size_t k, ReadBuffers& buffers) {
            Entry& e = r.entries[unprinted[k]];
            const std::string saved = store.savedPath(r.id, e.path);
            const Stamp stamp = stampOf(saved);
            Print print;
            if (!stamp.exists || stamp.folder || printOfFile(saved, PrintKind::Sha256, &print, buffers)) return;
            e.savedSize = stamp.size;
            e.savedPrint = print;
            InterlockedIncrement(&printed);
        });
        StoreFault ignored;
        if (printed) (void)store.save(r, &ignored);
    }
}

void dropEmpty(std::vector<LoadRecord>& records)
{
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const LoadRecord& r) { return r.entries.empty(); }),
                  records.end());
}

bool completeRecords(const Store& store, StoreContents& contents, CommandResult* out, const TakeOutTarget* target)
{
    store.tidy(contents, &out->unremoved);
    contents.untidy.clear();
    std::vector<LoadRecord>& records = contents.records;
    printSavedFiles(store, records);
    std::vector<bool> discarded(records.size(), false);
    for (std::size_t i = 0; i < records.size(); ++i) {
        LoadRecord& r = records[i];
        if (r.stage == Stage::Saving) {
            discarded[i] = true;
            // The game folder was not touched yet. A saved file that cannot
            // go keeps the record, which the next owner removes again.
            store.removeLoad(r.id, &out->unremoved);
            r.entries.clear();
        } else if (r.stage == Stage::Copying) {
            if (settle(store, r, Settling::InRecovery, out)) continue;
            // A copy that filled the disk leaves no room for its record,
            // and the take-out that would make room must not need one
            // first: its map's files go without a write, then the record.
            const bool undo = target && (target->all || paths::sameName(target->map, r.map));
            if (!undo || !isDiskFull(out->fault.error)) return false;
            undoUnsettled(store, r);
            step("undone");
            if (!settle(store, r, Settling::InRecovery, out)) return false;
        }
    }
    // What a recovery could not put back stays recorded and is reported by
    // the command that meets it next.
    CommandResult recovery;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (hasMarks(records[i])) {
            if (!finishMarked(store, records, i, &recovery)) {
                out->fault = recovery.fault;
                return false;
            }
        } else if (records[i].entries.empty() && !discarded[i]) {
            // A kill between the last record and the folder's removal.
            store.removeLoad(records[i].id, &out->unremoved);
        }
    }
    out->unremoved.insert(out->unremoved.end(), recovery.unremoved.begin(), recovery.unremoved.end());
    dropEmpty(records);
    return true;
}

}  // namespace record
