// Reading files in large chunks for their bytes. A ReadBuffers is one
// thread's pair of chunk buffers: whoever reads owns one, and threads that
// read side by side each need their own.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "common/non_copyable.h"

namespace record {

// Large enough that a read costs little more than its bytes, small enough
// that a few threads reading side by side stay light.
constexpr DWORD kReadChunk = 1 << 20;

struct ReadBuffers : NonCopyable {
    ReadBuffers();
    std::vector<unsigned char> first, second;  // kReadChunk bytes each
};

// A file opened to be read once from its start (others may read it too).
// INVALID_HANDLE_VALUE with the error in GetLastError on failure.
HANDLE openForReading(const std::string& path);

// Reads up to kReadChunk bytes into `into`; 0 or the Windows error.
DWORD readChunk(HANDLE file, unsigned char* into, DWORD* got);

}  // namespace record
