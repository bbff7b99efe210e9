/*
 * Computes a stamp and SHA-256 for each file entry's map file on a pool work item started by the
 * constructor, storing them in prints_ by entry index. finish waits for that work before of() is
 * read. The destructor sets stop_ so printAll returns at its next entry, then releases the work.
 */
#include "record/map_prints.h"

#include "common/gbk_path.h"
#include "record/file_compare.h"
#include "record/read_buffers.h"

namespace record {

MapPrints::MapPrints(const LoadRecord& record) : record_(record), prints_(record.entries.size())
{
    // One thread: the copy keeps the other processor.
    work_.reset(new win::PoolWork(printAll, this, 1));
    if (work_->valid()) work_->submit();
}

MapPrints::~MapPrints()
{
    // Set before work_ is reset, so a running printAll sees it at its next entry and returns
    // rather than reading the rest of the map.
    InterlockedExchange(&stop_, 1);
    work_.reset();
}

void MapPrints::finish()
{
    if (work_->valid()) work_->wait();
}

void MapPrints::printAll(void* self)
{
    auto* prints = static_cast<MapPrints*>(self);
    ReadBuffers buffers;
    const LoadRecord& record = prints->record_;
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
        if (InterlockedCompareExchange(&prints->stop_, 0, 0)) return;
        const Entry& e = record.entries[i];
        // Folders and keep-both candidates keep the default, unknown print.
        if (e.folder || e.status == EntryStatus::Candidate) continue;
        const std::string path = paths::join(record.source, e.path);
        const Stamp before = stampOf(path);
        if (!before.exists || before.folder) continue;
        Fingerprint print;
        // A true return skips the entry and leaves its print unknown.
        if (fingerprintFile(path, PrintKind::Sha256, &print, buffers)) continue;
        // Written to while it was read: what the copy took is not known.
        const Stamp after = stampOf(path);
        if (after.size != before.size || after.time != before.time) continue;
        prints->prints_[i] = {before, print};
    }
}

}  // namespace record
