// Removing a map folder with everything in it.
#pragma once

#include <string>

namespace files {

// Deletes the folder `path` (leading spaces ignored) with its contents and
// returns true when the folder itself is gone.
// - A drive or a drive root ("C:", "C:\", "C:/", "\" and the like) is never
//   touched.
// - Names beginning with "." are left alone, so such a file keeps its
//   folder alive.
// - A reparse point (junction, symbolic link, mount point) is never entered:
//   the link itself is removed and what it points to stays. A link that
//   cannot be removed keeps its folder alive.
// - File attributes are not changed: read-only files stay.
// - Entries are named through paths::childPath, so a name ending in a dot or
//   a space ("z.", "a ") is removed itself and never its plain twin ("z").
bool deleteFolderTree(const std::string& path);

}  // namespace files
