// Copies of game files that count as saved only once they are on the disk.
// FlushedCopies owns the copies it has made until their flushes end, and
// the pool that flushes them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/non_copyable.h"
#include "common/scoped_win.h"
#include "common/thread_pool.h"
#include "record/print.h"
#include "record/read_buffers.h"

namespace record {

// Copies `from` to `to` (replacing it), keeping the last-write time and the
// attributes, and hands the copy over still open for writing: `open` then
// owns it, so that the caller can flush it to the disk (FlushFileBuffers)
// before relying on it. 0, or the Windows error; on an error nothing is
// left at `to` and `open` holds nothing. `chunk` holds the bytes on their
// way (kReadChunk of them). `size` and `print`, when given, get the size
// and SHA-256 of the bytes copied, read once.
DWORD copyKeepingOpen(const std::string& from, const std::string& to, std::vector<unsigned char>& chunk,
                      win::ScopedHandle* open, std::uint64_t* size = nullptr, Print* print = nullptr);

// Copies whose flushes to the disk run beside the next copies: each flush
// waits for the disk, and several waiting together cost it little more
// than one. Copies are made on the callers' threads, several at once if
// they like, each with its own chunk; nothing copied counts as saved
// before wait() says so.
class FlushedCopies : NonCopyable {
public:
    FlushedCopies();
    ~FlushedCopies();  // waits

    // Copies as copyKeepingOpen does, through the caller's `chunk`, and
    // queues the flush. 0, or the Windows error of the copy.
    DWORD copy(const std::string& from, const std::string& to, std::vector<unsigned char>& chunk,
               std::uint64_t* size = nullptr, Print* print = nullptr);

    // Waits until every queued copy is flushed and closed. 0, or the first
    // error of a flush, with the path of that copy.
    DWORD wait(std::string* failedPath);

private:
    struct Queue;
    static void flushOne(void* queue);

    std::unique_ptr<Queue> queue_;
    // Made with the first copy: a load that saves nothing starts no pool.
    // Declared last, so it is waited for before the queue goes.
    std::unique_ptr<win::PoolWork> flushes_;
};

}  // namespace record
