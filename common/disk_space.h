// How much a disk can take: the free space an unpack holds an archive's
// declared bytes against, and a load the map it copies.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace files {

struct DiskSpace {
    std::uint64_t free = 0;   // what the calling user may still write
    std::uint64_t total = 0;  // the disk's size
};

// Reads the space of the disk that holds `folder`. False with the Windows
// error when the system cannot tell.
using DiskSpaceReader = bool (*)(const std::string& folder, DiskSpace* space, DWORD* error);

// The system's answer (GetDiskFreeSpaceExA).
bool systemDiskSpace(const std::string& folder, DiskSpace* space, DWORD* error);

}  // namespace files
