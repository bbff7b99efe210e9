#include "common/folder_tree.h"

#include <windows.h>

#include <vector>

#include "common/ansi_text.h"
#include "common/path_forms.h"
#include "common/folder_listing.h"
#include "common/scoped_win.h"

namespace files {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// "X:" alone or followed only by separators, or nothing but separators.
// Trailing separators are looked at byte-wise only up to the drive colon,
// where no double-byte character can be involved.
bool namesDriveOrRoot(const std::string& path)
{
    std::size_t end = path.size();
    if (end >= 2 && path[1] == ':') {
        for (std::size_t i = 2; i < end; ++i)
            if (!isSeparator(path[i])) return false;
        return true;
    }
    for (char c : path)
        if (!isSeparator(c)) return false;
    return true;
}

// The same check on the absolute form, which catches "\..", "C:\.\" and the
// like as well.
bool resolvesToDriveRoot(const std::string& path)
{
    char full[MAX_PATH * 2] = {};
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof(full), full, nullptr);
    if (length == 0 || length >= sizeof(full)) return true;
    return namesDriveOrRoot(paths::withoutLiteralPrefix(full));
}

bool removeLink(const std::string& path, DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return RemoveDirectoryA(path.c_str()) != 0;
    return DeleteFileA(path.c_str()) != 0;
}

struct Entry {
    std::string path;
    DWORD attributes;
};

std::vector<Entry> listEntries(const std::string& folder)
{
    std::vector<Entry> entries;
    forEachEntry(folder + "\\*.*", [&](const WIN32_FIND_DATAA& entry) {
        if (entry.cFileName[0] != '.') entries.push_back({paths::childPath(folder, entry.cFileName), entry.dwFileAttributes});
    });
    return entries;
}

void emptyFolder(const std::string& folder)
{
    // The whole listing is read before anything is removed, so removing
    // cannot disturb the enumeration.
    for (const Entry& entry : listEntries(folder)) {
        if (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            removeLink(entry.path, entry.attributes);
        } else if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) {
            emptyFolder(entry.path);
            RemoveDirectoryA(entry.path.c_str());
        } else {
            DeleteFileA(entry.path.c_str());
        }
    }
}

}  // namespace

bool deleteFolderTree(const std::string& path)
{
    const std::string folder = text::withoutLeadingSpaces(path);
    if (namesDriveOrRoot(paths::withoutLiteralPrefix(folder)) || resolvesToDriveRoot(folder)) return false;
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return removeLink(folder, attributes);
    emptyFolder(folder);
    return RemoveDirectoryA(folder.c_str()) != 0;
}

}  // namespace files
