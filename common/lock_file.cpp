/*
 * Opens the lock file without sharing, hidden, and deleted when its last handle closes.
 */
#include "common/lock_file.h"

namespace files {

HANDLE openLockFile(const std::string& path, DWORD disposition)
{
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition,
                       FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

}  // namespace files
