// The disks a load writes to, as they count room: which disk a folder is
// on, how much it has free, and the cluster every file takes whole. A
// folder reached through a link or a mount point is on the disk it leads
// to, so a folder is asked, not its path's drive letter.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace record {

struct DiskRoom {
    DWORD serial = 0;           // tells the disk apart from the others
    std::uint64_t free = 0;     // what the calling user may still write
    std::uint64_t cluster = 1;  // the least a file of one byte takes
};

// The disk of the folder `folder` (which must stand). False, with the
// Windows error, when any of it cannot be read.
bool diskRoomOf(const std::string& folder, DiskRoom* room, DWORD* error);

// What a file of `size` bytes takes on a disk of `cluster`-byte clusters.
std::uint64_t onDisk(std::uint64_t size, std::uint64_t cluster);

}  // namespace record
