// Prints of a map's own files, taken on one pool thread while the shell
// copies them. Reading the map's files for their bytes would otherwise
// come after the copy, on the load's own time; beside the copy it costs
// little, since the copy waits on the system far more than it computes.
//
// A map print is evidence about the map's file only. Where it stands in
// for a game file's bytes (a file the copy wrote of the same size), the
// worst a wrong one can do is make a take-out call that file changed and
// leave it: it is never the reason to delete or overwrite anything.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/non_copyable.h"
#include "common/thread_pool.h"
#include "record/file_stamp.h"
#include "record/fingerprint.h"
#include "record/store.h"

namespace record {

// What was printed of one map file: its stamp as it was before and after
// the reading (none when they differ) and its SHA-256.
struct MapPrint {
    Stamp stamp;
    Fingerprint print;
};

class MapPrints : NonCopyable {
public:
    // Starts printing the map file of every file entry of `record` (not the
    // candidates of "keep both"). The record must outlive finish().
    explicit MapPrints(const LoadRecord& record);
    ~MapPrints();  // stops early and waits

    // Waits until every file is printed; then `of` answers.
    void finish();

    // The print of entry i's map file, or an unknown print when it could
    // not be read or changed while it was read.
    const MapPrint& of(std::size_t i) const { return prints_[i]; }

private:
    static void printAll(void* self);

    const LoadRecord& record_;
    std::vector<MapPrint> prints_;
    volatile LONG stop_ = 0;
    // Declared last: waited for before the prints go.
    std::unique_ptr<win::PoolWork> work_;
};

}  // namespace record
