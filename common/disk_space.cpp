#include "common/disk_space.h"

#include "common/gbk_path.h"

namespace files {

bool systemDiskSpace(const std::string& folder, DiskSpace* space, DWORD* error)
{
    ULARGE_INTEGER free, total;
    // Older systems want the folder with its separator at the end.
    if (!GetDiskFreeSpaceExA(paths::join(folder, std::string()).c_str(), &free, &total, nullptr)) {
        *error = GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
        return false;
    }
    space->free = free.QuadPart;
    space->total = total.QuadPart;
    return true;
}

}  // namespace files
