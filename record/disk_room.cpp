/*
 * Answers for a folder which disk it is on (the volume serial of the opened folder), how many
 * bytes it has free and how big its clusters are. Test probes can replace the whole answer or only
 * the free bytes. onDisk rounds a size up to whole clusters.
 */
#include "record/disk_room.h"

#include "common/disk_space.h"
#include "common/gbk_path.h"
#include "common/scoped_win.h"
#include "record/test_seams.h"

namespace record {

namespace {

DiskRoomProbe g_probe = nullptr;
FreeSpaceProbe g_freeSpace = nullptr;

// The free bytes on the disk of `folder`, false when they cannot be read.
bool freeSpaceOf(const std::string& folder, std::uint64_t* free)
{
    // A set probe replaces the system query, including its failure.
    if (g_freeSpace) return g_freeSpace(folder, free);
    files::DiskSpace space;
    DWORD error = 0;
    if (!files::systemDiskSpace(folder, &space, &error)) return false;
    *free = space.free;
    return true;
}

}  // namespace

bool diskRoomOf(const std::string& folder, DiskRoom* room, DWORD* error)
{
    // A set probe replaces every step, error included.
    if (g_probe) return g_probe(folder, room, error);
    *error = 0;
    // The folder itself is opened, so a link is followed to its disk.
    const win::ScopedHandle opened(CreateFileA(folder.c_str(), FILE_READ_ATTRIBUTES,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION identity;
    if (!opened.valid() || !GetFileInformationByHandle(opened.get(), &identity)) {
        *error = GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
        return false;
    }
    // Older systems want the folder with its separator at the end.
    const std::string asked = paths::join(folder, std::string());
    // Only sectorsPerCluster and bytesPerSector are used; free comes from freeSpaceOf.
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    std::uint64_t free = 0;
    if (!GetDiskFreeSpaceA(asked.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters) ||
        !freeSpaceOf(folder, &free)) {
        *error = GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
        return false;
    }
    room->serial = identity.dwVolumeSerialNumber;
    room->free = free;
    const std::uint64_t cluster = std::uint64_t{sectorsPerCluster} * bytesPerSector;
    // A zero product is stored as 1, so onDisk and any division by the cluster stay defined.
    room->cluster = cluster ? cluster : 1;
    return true;
}

std::uint64_t onDisk(std::uint64_t size, std::uint64_t cluster)
{
    // Rounds up to whole clusters: 5000 bytes at 4096 take 8192, and 0 bytes take 0; a cluster of
    // 0 or 1 leaves the size as it is.
    return cluster > 1 ? (size + cluster - 1) / cluster * cluster : size;
}

// Test seam; nullptr puts back the system query.
void setDiskRoomProbe(DiskRoomProbe probe) { g_probe = probe; }

void setFreeSpaceProbe(FreeSpaceProbe probe) { g_freeSpace = probe; }

}  // namespace record
