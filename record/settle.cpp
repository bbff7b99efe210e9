#include "record/settle.h"

#include "common/gbk_path.h"
#include "common/path_forms.h"
#include "record/file_proof.h"
#include "record/parallel_reads.h"
#include "record/test_seams.h"

namespace record {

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
//
// Right after the copy, a replaced file is read once, for the print that
// flushes it. Under Wine each open is a round trip to the server, and the
// map's file would cost a second: the saved original's print, taken as it
// was saved, tells the one thing that decides the entry, whether the copy
// left the game's file alone. Only when it did, and the map's file is of
// that size too, is the map's file read: the load's entry must stay if the
// map itself holds those bytes, or taking out an older load would put its
// original over this map's file.
void settleReplaced(const std::string& target, const Stamp& now, const std::string& source,
                    const std::string& saved, SettledEntry& out, ReadBuffers& buffers, DWORD* unflushed)
{
    Entry& e = out.entry;
    if (printOfFileAndFlush(target, &e.print, buffers, unflushed)) {
        e.print = Print();  // written, and not readable now: not known
        out.asMap = false;
        return;
    }
    const bool original = now.size == e.savedSize && e.print == e.savedPrint;
    out.asMap = now.size == e.size;
    if (!original) return;  // written by the copy (or another writer meanwhile): kept with its print
    if (out.asMap) {
        Print map;
        // A map file that cannot be read now cannot be told apart: kept.
        if (printOfFile(source, PrintKind::Sha256, &map, buffers) || map == e.print) return;
    }
    out.asMap = false;
    out.keep = false;  // the copy left the game's file alone
    out.unneeded = saved;
    *unflushed = 0;
}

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
        // A file that cannot be looked at stays recorded. The plan has the
        // map file's size: whether it arrived whole needs no look at it.
        out.keep = now.unknown() || (now.exists && !now.folder);
        out.asMap = e.status == EntryStatus::Candidate || (now.exists && now.size == planned.size);
        if (out.keep && now.exists) {
            if (!recovering) printOfFileAndFlush(target, &e.print, buffers, &unflushed);
            else if (compareCopy(target, source, &e.print, &error, buffers, &unflushed) == Copied::Other)
                e.print = Print();
        }
    } else if (now.exists && !now.folder && !recovering && e.savedPrint.kind == PrintKind::Sha256) {
        settleReplaced(target, now, source, store.savedPath(record.id, e.path), out, buffers, &unflushed);
    } else if (now.exists && !now.folder) {
        // What the copy meant to write is the map's own file.
        const Copied copied =
            recovering ? compareCopy(target, source, &e.print, &error, buffers, &unflushed)
            : sameBytes(target, now, source, stampOf(source), buffers, &error, &e.print, &unflushed) == Sameness::Same
                ? Copied::Whole
                : Copied::Other;
        if (copied != Copied::Whole) {
            out.asMap = false;
            const std::string saved = store.savedPath(record.id, e.path);
            const Stamp savedStamp = stampOf(saved);
            if (sameBytes(target, now, saved, savedStamp, buffers, &error) == Sameness::Same) {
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
        } else if (recovering && stampOf(store.savedPath(record.id, e.path)).notFound &&
                   holdsBytes(target, now, e.savedSize, e.savedPrint, buffers, &error) == Held::Yes) {
            // The bytes it displaced were the map's own too, and its saved
            // copy went back over them already (a load undone for a full
            // disk): nothing of this load is left there, and a record that
            // still claimed the file would rely on a saved copy that is gone.
            out.keep = false;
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

}  // namespace record
