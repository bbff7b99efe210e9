// Removing folder trees. One walk serves every caller; what differs between
// them (a map the player deletes, the record's store, the archive's work
// folder) is in the options.
#pragma once

#include <windows.h>

#include <string>

namespace files {

struct RemoveOptions {
    // A read-only file is made writable and removed; false leaves it, and
    // with it its folder.
    bool clearReadOnly = true;
    // Names beginning with "." are left alone, so such a file keeps its
    // folder alive.
    bool keepDotNames = false;
};

// Removes `path` with everything in it: a folder, a file or a link. A
// reparse point (junction, symbolic link, mount point) is never entered:
// the link itself is removed and what it points to stays. Entries are
// named through paths::childPath, so a name ending in a dot or a space
// ("z.", "a ") is removed itself and never its plain twin ("z"). Every
// entry is tried even after one fails. 0 when nothing of `path` is left
// (or nothing was there), else the first Windows error, and `failed` (when
// given) names what could not go.
DWORD removeTree(const std::string& path, const RemoveOptions& options, std::string* failed = nullptr);

// Deletes the map folder `path` (leading spaces ignored) with its contents
// and returns true when it removed the folder: false when nothing was there
// to remove, or when anything of it is left. A drive or a drive root
// ("C:", "C:\", "C:/", "\" and the like) is never touched; names beginning
// with "." and read-only files stay (and keep their folders).
bool deleteFolderTree(const std::string& path);

}  // namespace files
