// Listing a folder: FindFirstFileA / FindNextFileA in the file system's
// own order, with the search handle closed whatever happens.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

#include "common/scoped_win.h"

namespace files {

inline bool isDotEntry(const char* name) { return !std::strcmp(name, ".") || !std::strcmp(name, ".."); }

inline bool isFolder(const WIN32_FIND_DATAA& entry) { return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// True when `path` names an existing folder.
inline bool folderExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A junction, symbolic link or mount point: never to be entered.
inline bool isLink(const WIN32_FIND_DATAA& entry)
{
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Calls visit(const WIN32_FIND_DATAA&) for every entry that `pattern` (such
// as folder + "\*") matches, but "." and "..". A failing FindNextFileA ends
// the listing like its end. False when nothing could be listed at all.
template <typename Visit>
bool forEachEntry(const std::string& pattern, Visit visit)
{
    WIN32_FIND_DATAA entry;
    win::ScopedFind find(FindFirstFileA(pattern.c_str(), &entry));
    if (!find.valid()) return false;
    do {
        if (!isDotEntry(entry.cFileName)) visit(static_cast<const WIN32_FIND_DATAA&>(entry));
    } while (FindNextFileA(find.get(), &entry));
    return true;
}

}  // namespace files
