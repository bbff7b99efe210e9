/*
 * Walks a map folder depth-first with FindFirstFileA and FindNextFileA, adding each item that is
 * not a link together with its listed size. Each folder is walked right after it is added. Links
 * are skipped, and only the first is kept. The first listing failure ends the whole walk.
 */
#include "record/map_walk.h"

#include <windows.h>

#include "common/folder_listing.h"
#include "common/gbk_path.h"
#include "common/scoped_win.h"

namespace record {

namespace {

// One level; folders are walked right after they are listed, so a folder
// always comes before what it holds. False once a listing failed.
bool walkFolder(const std::string& folder, const std::string& relative, MapWalk* walk)
{
    WIN32_FIND_DATAA entry;
    win::ScopedFind find(FindFirstFileA(paths::join(folder, "*").c_str(), &entry));
    if (!find.valid()) {
        walk->unreadable = relative;
        // A zero from GetLastError becomes ERROR_GEN_FAILURE, so error is nonzero whenever the
        // walk failed; unreadable alone cannot show this, since it is empty for the map folder
        // itself.
        walk->error = GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
        return false;
    }
    do {
        if (files::isDotEntry(entry.cFileName)) continue;
        const std::string path = paths::join(relative, entry.cFileName);
        if (files::isLink(entry)) {
            if (walk->link.empty()) walk->link = path;
            continue;
        }
        walk->items.push_back({files::isFolder(entry), path,
                               (static_cast<unsigned long long>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow});
        if (files::isFolder(entry) && !walkFolder(paths::join(folder, entry.cFileName), path, walk)) return false;
    } while (FindNextFileA(find.get(), &entry));
    const DWORD error = GetLastError();
    if (error == ERROR_NO_MORE_FILES) return true;
    walk->unreadable = relative;
    walk->error = error ? error : ERROR_GEN_FAILURE;
    return false;
}

}  // namespace

MapWalk walkMap(const std::string& mapFolder)
{
    MapWalk walk;
    walkFolder(mapFolder, std::string(), &walk);
    return walk;
}

}  // namespace record
