#include "record/recovery.h"

#include "common/gbk_path.h"
#include "record/file_proof.h"
#include "record/full_disk_undo.h"
#include "record/parallel_reads.h"
#include "record/settle.h"
#include "record/take_out.h"
#include "record/test_seams.h"

namespace record {

namespace {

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

}  // namespace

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
