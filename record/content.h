// Telling files apart by their bytes. Size and last-write time can prove
// that two files differ, never that they are the same: archives carry
// 2-second times, map makers ship files of equal length and one tool writes
// many files in one clock tick. Where the stamps agree, the bytes decide,
// either read side by side or through a fingerprint of them that the
// record keeps from when the file was saved or written.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/non_copyable.h"

namespace record {

// A 128-bit fingerprint of a file's bytes. Two different files share one
// only by a chance of about 2^-128, which is what lets the record keep a
// fingerprint instead of a copy of every file a load wrote.
struct Fingerprint {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    bool known = false;

    bool operator==(const Fingerprint& other) const
    {
        return known && other.known && high == other.high && low == other.low;
    }
    bool operator!=(const Fingerprint& other) const { return !(*this == other); }

    // 32 hex digits, or "-" for none; parse takes either form.
    std::string text() const;
    static bool parse(const std::string& text, Fingerprint* out);
};

// The fingerprint of bytes in memory.
Fingerprint fingerprintOf(const void* bytes, std::size_t size);

// Two read buffers: one set for each thread that reads files (the
// functions below use a set of their own when given none, on one thread).
struct ReadBuffers {
    ReadBuffers();
    std::vector<unsigned char> first, second;
};

// The fingerprint of a whole file. 0, or the Windows error of reading it.
DWORD fingerprintFile(const std::string& path, Fingerprint* out, ReadBuffers* buffers = nullptr);

enum class Sameness { Same, Different, Unknown };

// Whether two files hold the same bytes, read side by side; `first` gets
// the fingerprint of the first file's bytes when they are the same.
// Unknown (with the Windows error) when either cannot be read.
Sameness compareFiles(const std::string& first, const std::string& second, Fingerprint* firstPrint,
                      DWORD* error, ReadBuffers* buffers = nullptr);

// Runs work(i, buffers) for every i below count, spread over the
// processors (reading many small files is mostly waiting on the system).
void forEachInParallel(std::size_t count, const std::function<void(std::size_t, ReadBuffers&)>& work);

// Copies `from` to `to` (replacing it), keeping the last-write time and the
// attributes, and hands the copy over still open for writing, so that the
// caller can flush it to the disk (FlushFileBuffers) before relying on it.
// `size` and `print` (when given) get those of the bytes copied, read once.
// 0, or the Windows error; on an error nothing is left at `to`.
DWORD copyKeepingOpen(const std::string& from, const std::string& to, HANDLE* open, std::uint64_t* size = nullptr,
                      Fingerprint* print = nullptr);

// Copies whose flushes to the disk run beside the next copies: each flush
// waits for the disk, and several waiting together cost it little more
// than one. Nothing copied counts as saved before wait() says so.
class FlushedCopies : NonCopyable {
public:
    FlushedCopies();
    ~FlushedCopies();  // waits

    // Copies as copyKeepingOpen does and queues the flush. 0, or the
    // Windows error of the copy.
    DWORD copy(const std::string& from, const std::string& to, std::uint64_t* size = nullptr,
               Fingerprint* print = nullptr);

    // Waits until every queued copy is flushed and closed. 0, or the first
    // error of a flush, with the path of that copy.
    DWORD wait(std::string* failedPath);

private:
    struct Shared;
    static unsigned long __stdcall flushLoop(void* shared);
    Shared* shared_;
    std::vector<void*> threads_;
};

// How many files were read for their bytes so far; for the bench.
std::uint64_t filesReadForContent();

}  // namespace record
