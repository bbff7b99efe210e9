#include "common/make_folders.h"

#include <windows.h>

#include "common/gbk_path.h"

namespace files {

unsigned long makeFolders(const std::string& folder)
{
    if (folder.empty()) return 0;
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : ERROR_ALREADY_EXISTS;
    const std::string above = paths::parent(folder);
    // A drive ("C:") or the top of a relative path needs no making. No GBK
    // trail byte is 0x3A, so a last ":" is one of its own.
    if (!above.empty() && above.back() != ':') {
        const unsigned long error = makeFolders(above);
        if (error) return error;
    }
    if (CreateDirectoryA(folder.c_str(), nullptr)) return 0;
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS ? 0 : error;
}

}  // namespace files
