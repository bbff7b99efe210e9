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

// The first failure of a removal, kept while the rest is still tried.
struct Failure {
    DWORD error = 0;
    std::string path;

    void note(const std::string& where, DWORD why)
    {
        if (why && !error) {
            error = why;
            path = where;
        }
    }
};

DWORD lastErrorOr(DWORD fallback)
{
    const DWORD error = GetLastError();
    return error ? error : fallback;
}

bool absent(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

void removeEntry(const std::string& path, DWORD attributes, const RemoveOptions& options, Failure* failure)
{
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        const BOOL removed = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryA(path.c_str())
                                                                     : DeleteFileA(path.c_str());
        if (!removed) failure->note(path, lastErrorOr(ERROR_ACCESS_DENIED));
        return;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        // The whole listing is read before anything is removed, so removing
        // cannot disturb the enumeration.
        struct Child {
            std::string path;
            DWORD attributes;
        };
        std::vector<Child> children;
        forEachEntry(path + "\\*.*", [&](const WIN32_FIND_DATAA& entry) {
            if (options.keepDotNames && entry.cFileName[0] == '.') return;
            children.push_back({paths::childPath(path, entry.cFileName), entry.dwFileAttributes});
        });
        for (const Child& child : children) removeEntry(child.path, child.attributes, options, failure);
        if (!RemoveDirectoryA(path.c_str()) && !absent(GetLastError()))
            failure->note(path, lastErrorOr(ERROR_DIR_NOT_EMPTY));
        return;
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) && options.clearReadOnly)
        SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (!DeleteFileA(path.c_str()) && !absent(GetLastError())) failure->note(path, lastErrorOr(ERROR_ACCESS_DENIED));
}

}  // namespace

DWORD removeTree(const std::string& path, const RemoveOptions& options, std::string* failed)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (absent(error)) return 0;
        if (failed) *failed = path;
        return error ? error : ERROR_ACCESS_DENIED;
    }
    Failure failure;
    removeEntry(path, attributes, options, &failure);
    if (failed && failure.error) *failed = failure.path;
    return failure.error;
}

bool deleteFolderTree(const std::string& path)
{
    const std::string folder = text::withoutLeadingSpaces(path);
    if (namesDriveOrRoot(paths::withoutLiteralPrefix(folder)) || resolvesToDriveRoot(folder)) return false;
    // Nothing there is nothing removed: whoever asked is told so.
    if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    RemoveOptions options;
    options.clearReadOnly = false;
    options.keepDotNames = true;
    removeTree(folder, options);
    // A folder that cannot be looked at any more is not proven gone.
    return GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES && absent(GetLastError());
}

}  // namespace files
