#include "record/file_compare.h"

#include <algorithm>
#include <cstring>

#include "common/scoped_win.h"
#include "record/test_seams.h"

namespace record {

namespace {

volatile LONG64 g_contentReads = 0;
FlushFault g_flushFault = nullptr;

// A read-only file refuses to be opened for writing, which a flush needs:
// the attribute is lifted for the open and put back once the handle is
// closed (declare the guard before the handle). A kill in between leaves
// the file writable, nothing worse.
class ReadOnlyLifted : NonCopyable {
public:
    ~ReadOnlyLifted()
    {
        if (!path_.empty()) SetFileAttributesA(path_.c_str(), attributes_);
    }
    bool lift(const std::string& path)
    {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY) ||
            !SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY))
            return false;
        path_ = path;
        attributes_ = attributes;
        return true;
    }

private:
    std::string path_;
    DWORD attributes_ = 0;
};

// Shared as a plain read is: other writers stay out while the bytes are
// read, so what a flush then writes back is what was read. A file that
// cannot be opened for writing (held by another program) is opened for
// reading alone; `unflushable` then says why it cannot be flushed.
HANDLE openForFlushing(const std::string& path, ReadOnlyLifted& lifted, DWORD* unflushable)
{
    const auto open = [&] {
        return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    };
    HANDLE file = open();
    *unflushable = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (*unflushable == ERROR_ACCESS_DENIED && lifted.lift(path)) {
        file = open();
        *unflushable = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    }
    return *unflushable ? openForReading(path) : file;
}

// 0 once the file's bytes are on the disk, or why they may not be.
DWORD flushOpenFile(HANDLE file, const std::string& path)
{
    if (g_flushFault)
        if (const DWORD error = g_flushFault(path)) return error;
    return FlushFileBuffers(file) ? 0 : GetLastError();
}

DWORD printOpenFile(HANDLE file, PrintKind kind, Print* out, ReadBuffers& buffers)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size)) return GetLastError();
    PrintMaker maker(kind);
    unsigned char* chunk = buffers.first.data();
    // Up to the size the file had when opened; no read past it is needed.
    for (std::uint64_t left = static_cast<std::uint64_t>(size.QuadPart); left;) {
        DWORD got = 0;
        if (const DWORD error = readChunk(file, chunk, &got)) return error;
        if (!got) return ERROR_HANDLE_EOF;  // shorter than it was: being written to
        maker.add(chunk, got);
        left -= std::min<std::uint64_t>(left, got);
    }
    const Print print = maker.finish();
    if (!print.known()) return ERROR_INVALID_FUNCTION;
    *out = print;
    return 0;
}

// Reads `a` against the first bytes of `b`, side by side, adding a's bytes
// to `maker`: Whole when they are all of b's, CutShort when they are only
// the first of them (and `prefix` allows it), Other otherwise.
Copied readAgainst(HANDLE a, HANDLE b, bool prefix, PrintMaker& maker, ReadBuffers& buffers, DWORD* error)
{
    LARGE_INTEGER sizeA, sizeB;
    if (!GetFileSizeEx(a, &sizeA) || !GetFileSizeEx(b, &sizeB)) {
        *error = GetLastError();
        return Copied::Unknown;
    }
    if (sizeA.QuadPart > sizeB.QuadPart || (!prefix && sizeA.QuadPart != sizeB.QuadPart)) return Copied::Other;
    unsigned char* chunkA = buffers.first.data();
    unsigned char* chunkB = buffers.second.data();
    for (std::uint64_t left = static_cast<std::uint64_t>(sizeA.QuadPart); left;) {
        DWORD gotA = 0, gotB = 0;
        if ((*error = readChunk(a, chunkA, &gotA)) || (*error = readChunk(b, chunkB, &gotB))) return Copied::Unknown;
        // Only a's last chunk may be shorter than b's.
        if (!gotA || gotB < gotA || (gotB > gotA && left > gotA) || std::memcmp(chunkA, chunkB, gotA))
            return Copied::Other;
        maker.add(chunkA, gotA);
        left -= std::min<std::uint64_t>(left, gotA);
    }
    return sizeA.QuadPart == sizeB.QuadPart ? Copied::Whole : Copied::CutShort;
}

// compareFiles and compareCopy: `first` read against `second`, printed
// when asked and flushed when asked, if it holds the bytes looked for.
Copied compareOpen(const std::string& first, const std::string& second, bool prefix, Print* firstPrint,
                   DWORD* error, ReadBuffers& buffers, DWORD* unflushed)
{
    InterlockedIncrement64(&g_contentReads);
    *error = 0;
    ReadOnlyLifted lifted;
    DWORD unflushable = 0;
    win::ScopedHandle a(unflushed ? openForFlushing(first, lifted, &unflushable) : openForReading(first));
    if (!a.valid()) {
        *error = GetLastError();
        return Copied::Unknown;
    }
    win::ScopedHandle b(openForReading(second));
    if (!b.valid()) {
        *error = GetLastError();
        return Copied::Unknown;
    }
    // Hashed only when asked for: a plain comparison needs no print.
    PrintMaker maker(firstPrint ? PrintKind::Sha256 : PrintKind::None);
    const Copied copied = readAgainst(a.get(), b.get(), prefix, maker, buffers, error);
    if (copied != Copied::Whole && copied != Copied::CutShort) return copied;
    if (firstPrint) *firstPrint = maker.finish();
    if (unflushed) *unflushed = unflushable ? unflushable : flushOpenFile(a.get(), first);
    return copied;
}

}  // namespace

DWORD printOfFile(const std::string& path, PrintKind kind, Print* out, ReadBuffers& buffers)
{
    if (kind == PrintKind::None) return ERROR_INVALID_FUNCTION;
    InterlockedIncrement64(&g_contentReads);
    win::ScopedHandle file(openForReading(path));
    if (!file.valid()) return GetLastError();
    return printOpenFile(file.get(), kind, out, buffers);
}

DWORD printOfFileAndFlush(const std::string& path, Print* out, ReadBuffers& buffers, DWORD* unflushed)
{
    InterlockedIncrement64(&g_contentReads);
    ReadOnlyLifted lifted;
    DWORD unflushable = 0;
    win::ScopedHandle file(openForFlushing(path, lifted, &unflushable));
    if (!file.valid()) return GetLastError();
    if (const DWORD error = printOpenFile(file.get(), PrintKind::Sha256, out, buffers)) return error;
    *unflushed = unflushable ? unflushable : flushOpenFile(file.get(), path);
    return 0;
}

Sameness compareFiles(const std::string& first, const std::string& second, Print* firstPrint, DWORD* error,
                      ReadBuffers& buffers, DWORD* unflushed)
{
    switch (compareOpen(first, second, false, firstPrint, error, buffers, unflushed)) {
    case Copied::Whole:    return Sameness::Same;
    case Copied::CutShort:
    case Copied::Other:    return Sameness::Different;
    case Copied::Unknown:  break;
    }
    return Sameness::Unknown;
}

Copied compareCopy(const std::string& copy, const std::string& source, Print* copyPrint, DWORD* error,
                   ReadBuffers& buffers, DWORD* unflushed)
{
    return compareOpen(copy, source, true, copyPrint, error, buffers, unflushed);
}

void setFlushFault(FlushFault fault) { g_flushFault = fault; }

std::uint64_t filesReadForContent() { return static_cast<std::uint64_t>(g_contentReads); }

}  // namespace record
