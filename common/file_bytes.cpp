/*
 * Writes a file whole from byte blocks, one WriteFile per non-empty block, and stops at the first
 * block that fails.
 */
#include "common/file_bytes.h"

#include <windows.h>

#include "common/scoped_win.h"

namespace files {

bool writeBytesToFile(const std::string& path, const std::vector<std::string>& blocks)
{
    if (path.empty()) return false;
    win::ScopedHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    for (const std::string& block : blocks) {
        if (block.empty()) continue;
        DWORD written = 0;
        // A short write counts as a failure too, and it leaves the file truncated and only partly
        // written.
        if (!WriteFile(file.get(), block.data(), static_cast<DWORD>(block.size()), &written, nullptr) ||
            written != block.size())
            return false;
    }
    return true;
}

}  // namespace files
