#include "record/read_buffers.h"

namespace record {

ReadBuffers::ReadBuffers() : first(kReadChunk), second(kReadChunk) {}

HANDLE openForReading(const std::string& path)
{
    // A read must not stand in the way of another program's move or
    // removal of the file; writers stay shut out, since bytes read while
    // they change prove nothing.
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

DWORD readChunk(HANDLE file, unsigned char* into, DWORD* got)
{
    if (ReadFile(file, into, kReadChunk, got, nullptr)) return 0;
    const DWORD error = GetLastError();
    return error ? error : ERROR_READ_FAULT;
}

}  // namespace record
