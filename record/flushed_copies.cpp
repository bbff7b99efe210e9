#include "record/flushed_copies.h"

#include <memory>
#include <utility>

#include "common/scoped_win.h"

namespace record {

namespace {

// Enough flushes in flight for the disk to take them together.
constexpr unsigned kFlushesAtOnce = 8;

// A copy waiting for its flush: the queue owns its handle until a flush
// takes it.
struct WaitingCopy {
    win::ScopedHandle file;
    std::string path;
};

// Flushes the copy and closes it, whatever the flush says.
DWORD flushAndClose(win::ScopedHandle& file)
{
    const DWORD error = FlushFileBuffers(file.get()) ? 0 : GetLastError();
    file.reset();
    return error;
}

}  // namespace

DWORD copyKeepingOpen(const std::string& from, const std::string& to, std::vector<unsigned char>& chunk,
                      win::ScopedHandle* open, std::uint64_t* size, Print* print)
{
    open->reset();
    chunk.resize(kReadChunk);
    win::ScopedHandle source(openForReading(from));
    if (!source.valid()) return GetLastError();
    FILE_BASIC_INFO info;
    if (!GetFileInformationByHandleEx(source.get(), FileBasicInfo, &info, sizeof(info))) return GetLastError();
    const auto create = [&to] {
        return CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    win::ScopedHandle target(create());
    // A read-only or hidden copy from an earlier attempt refuses the new
    // one; clearing it first for every copy would cost each a round trip.
    if (!target.valid()) {
        DWORD refused = GetLastError();
        if (refused == ERROR_ACCESS_DENIED && SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL)) {
            target.reset(create());
            if (!target.valid()) refused = GetLastError();
        }
        if (!target.valid()) return refused;
    }
    DWORD error = 0;
    PrintMaker maker(print ? PrintKind::Sha256 : PrintKind::None);
    std::uint64_t total = 0;
    for (;;) {
        DWORD got = 0, written = 0;
        if ((error = readChunk(source.get(), chunk.data(), &got)) || !got) break;
        maker.add(chunk.data(), got);
        total += got;
        if (!WriteFile(target.get(), chunk.data(), got, &written, nullptr) || written != got) {
            error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
            break;
        }
    }
    // The time and the attributes through the open handle: the copy stays
    // unshared until it is flushed.
    FILE_BASIC_INFO set = {};
    set.LastWriteTime = info.LastWriteTime;
    set.FileAttributes = info.FileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                                FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    if (!set.FileAttributes) set.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!error && !SetFileInformationByHandle(target.get(), FileBasicInfo, &set, sizeof(set))) error = GetLastError();
    if (error) {
        target.reset();
        SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(to.c_str());
        return error;
    }
    open->reset(target.release());
    if (size) *size = total;
    if (print) *print = maker.finish();
    return 0;
}

// The copies waiting for a flush, and the first flush that failed. Each
// submitted run takes one copy, so there is always one for it. The guards
// cannot move, so each waits in a box of its own.
struct FlushedCopies::Queue {
    SRWLOCK lock = SRWLOCK_INIT;
    std::vector<std::unique_ptr<WaitingCopy>> copies;
    DWORD error = 0;
    std::string failedPath;
};

void FlushedCopies::flushOne(void* parameter)
{
    auto* queue = static_cast<Queue*>(parameter);
    std::unique_ptr<WaitingCopy> item;
    {
        win::ScopedSrwExclusive held(queue->lock);
        if (queue->copies.empty()) return;
        item = std::move(queue->copies.back());
        queue->copies.pop_back();
    }
    const DWORD error = flushAndClose(item->file);
    if (!error) return;
    win::ScopedSrwExclusive held(queue->lock);
    if (!queue->error) {
        queue->error = error;
        queue->failedPath = std::move(item->path);
    }
}

FlushedCopies::FlushedCopies() : queue_(new Queue) {}

FlushedCopies::~FlushedCopies() = default;

DWORD FlushedCopies::copy(const std::string& from, const std::string& to, std::vector<unsigned char>& chunk,
                          std::uint64_t* size, Print* print)
{
    std::unique_ptr<WaitingCopy> made(new WaitingCopy);
    if (const DWORD error = copyKeepingOpen(from, to, chunk, &made->file, size, print)) return error;
    made->path = to;
    {
        win::ScopedSrwExclusive held(queue_->lock);
        if (!flushes_) flushes_.reset(new win::PoolWork(flushOne, queue_.get(), kFlushesAtOnce));
        // No pool to hand it to: flushed here.
        if (flushes_->valid()) queue_->copies.push_back(std::move(made));
    }
    if (!flushes_->valid()) return flushAndClose(made->file);
    flushes_->submit();
    return 0;
}

DWORD FlushedCopies::wait(std::string* failedPath)
{
    if (flushes_ && flushes_->valid()) flushes_->wait();
    win::ScopedSrwExclusive held(queue_->lock);
    *failedPath = queue_->failedPath;
    return queue_->error;
}

}  // namespace record
