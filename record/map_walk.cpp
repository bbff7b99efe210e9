#include "record/map_walk.h"

#include <windows.h>

#include <cstring>

#include "common/scoped_win.h"
#include "record/file_stamp.h"

namespace record {

namespace {

bool isDotEntry(const char* name) { return !std::strcmp(name, ".") || !std::strcmp(name, ".."); }

// One level; folders are walked right after they are listed, so a folder
// always comes before what it holds.
bool walkFolder(const std::string& folder, const std::string& relative, MapWalk* walk)
{
    WIN32_FIND_DATAA data;
    win::ScopedFind find(FindFirstFileA(joinPath(folder, "*").c_str(), &data));
    if (!find.valid()) return false;
    do {
        if (isDotEntry(data.cFileName)) continue;
        const std::string path = relative.empty() ? std::string(data.cFileName)
                                                  : relative + "\\" + data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            if (walk->link.empty()) walk->link = path;
            continue;
        }
        const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        walk->items.push_back({isFolder, path});
        if (isFolder) walkFolder(joinPath(folder, data.cFileName), path, walk);
    } while (FindNextFileA(find.get(), &data));
    return true;
}

}  // namespace

MapWalk walkMap(const std::string& mapFolder)
{
    MapWalk walk;
    walk.readable = walkFolder(mapFolder, std::string(), &walk);
    return walk;
}

}  // namespace record
