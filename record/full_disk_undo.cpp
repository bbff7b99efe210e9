#include "record/full_disk_undo.h"

#include "common/gbk_path.h"
#include "record/file_proof.h"
#include "record/parallel_reads.h"

namespace record {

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
        if (sameBytes(target, now, source, stampOf(source), buffers, &error) != Sameness::Same) return;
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

}  // namespace record
