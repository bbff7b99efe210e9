#include "record/file_compare.h"

#include <algorithm>
#include <cstring>

#include "common/scoped_win.h"

namespace record {

namespace {

volatile LONG64 g_contentReads = 0;

// Shared as a plain read is: other writers stay out while the bytes are
// read, so what a flush then writes back is what was read. A file that
// cannot be opened for writing (read-only, or held by another program) is
// opened for reading alone; `writable` says which.
HANDLE openForReadingAndFlush(const std::string& path, bool* writable)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    *writable = file != INVALID_HANDLE_VALUE;
    return *writable ? file : openForReading(path);
}

DWORD printOpenFile(HANDLE file, PrintKind kind, Fingerprint* out, ReadBuffers& buffers)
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
    const Fingerprint print = maker.finish();
    if (!print.known()) return ERROR_INVALID_FUNCTION;
    *out = print;
    return 0;
}

}  // namespace

DWORD fingerprintFile(const std::string& path, PrintKind kind, Fingerprint* out, ReadBuffers& buffers)
{
    if (kind == PrintKind::None) return ERROR_INVALID_FUNCTION;
    InterlockedIncrement64(&g_contentReads);
    win::ScopedHandle file(openForReading(path));
    if (!file.valid()) return GetLastError();
    return printOpenFile(file.get(), kind, out, buffers);
}

DWORD fingerprintAndFlush(const std::string& path, Fingerprint* out, ReadBuffers& buffers)
{
    InterlockedIncrement64(&g_contentReads);
    bool writable = false;
    win::ScopedHandle file(openForReadingAndFlush(path, &writable));
    if (!file.valid()) return GetLastError();
    if (const DWORD error = printOpenFile(file.get(), PrintKind::Sha256, out, buffers)) return error;
    if (writable) FlushFileBuffers(file.get());
    return 0;
}

Sameness compareFiles(const std::string& first, const std::string& second, Fingerprint* firstPrint, DWORD* error,
                      ReadBuffers& buffers, bool flushFirst)
{
    InterlockedIncrement64(&g_contentReads);
    *error = 0;
    bool writable = false;
    win::ScopedHandle a(flushFirst ? openForReadingAndFlush(first, &writable) : openForReading(first));
    if (!a.valid()) {
        *error = GetLastError();
        return Sameness::Unknown;
    }
    win::ScopedHandle b(openForReading(second));
    if (!b.valid()) {
        *error = GetLastError();
        return Sameness::Unknown;
    }
    LARGE_INTEGER sizeA, sizeB;
    if (!GetFileSizeEx(a.get(), &sizeA) || !GetFileSizeEx(b.get(), &sizeB)) {
        *error = GetLastError();
        return Sameness::Unknown;
    }
    if (sizeA.QuadPart != sizeB.QuadPart) return Sameness::Different;
    // Hashed only when asked for: a plain comparison needs no print.
    PrintMaker maker(firstPrint ? PrintKind::Sha256 : PrintKind::None);
    unsigned char* chunkA = buffers.first.data();
    unsigned char* chunkB = buffers.second.data();
    for (std::uint64_t left = static_cast<std::uint64_t>(sizeA.QuadPart); left;) {
        DWORD gotA = 0, gotB = 0;
        if ((*error = readChunk(a.get(), chunkA, &gotA)) || (*error = readChunk(b.get(), chunkB, &gotB)))
            return Sameness::Unknown;
        if (!gotA || gotA != gotB || std::memcmp(chunkA, chunkB, gotA)) return Sameness::Different;
        maker.add(chunkA, gotA);
        left -= std::min<std::uint64_t>(left, gotA);
    }
    if (firstPrint) *firstPrint = maker.finish();
    if (writable) FlushFileBuffers(a.get());
    return Sameness::Same;
}

std::uint64_t filesReadForContent() { return static_cast<std::uint64_t>(g_contentReads); }

}  // namespace record
