#include "record/file_stamp.h"

#include <windows.h>

#include "common/ansi_text.h"

namespace record {

Stamp stampOf(const std::string& path)
{
    Stamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        stamp.notFound = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        if (!stamp.notFound) stamp.error = error ? error : ERROR_GEN_FAILURE;
        return stamp;
    }
    stamp.exists = true;
    stamp.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.time = (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                 data.ftLastWriteTime.dwLowDateTime;
    return stamp;
}

std::string joinPath(const std::string& folder, const std::string& relative)
{
    if (folder.empty() || text::endsWithPathSeparator(folder)) return folder + relative;
    return folder + "\\" + relative;
}

std::string parentOf(const std::string& relative)
{
    const std::size_t separator = text::lastPathSeparator(relative);
    return separator == std::string::npos ? std::string() : relative.substr(0, separator);
}

unsigned long makeFolders(const std::string& folder)
{
    if (folder.empty()) return 0;
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : ERROR_ALREADY_EXISTS;
    const std::string parent = parentOf(folder);
    // A drive ("C:") or the top of a relative path needs no making.
    if (!parent.empty() && parent.back() != ':') {
        const unsigned long error = makeFolders(parent);
        if (error) return error;
    }
    if (CreateDirectoryA(folder.c_str(), nullptr)) return 0;
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS ? 0 : error;
}

}  // namespace record
