#include "record/map_walk.h"

#include <windows.h>

#include "common/folder_listing.h"
#include "record/file_stamp.h"

namespace record {

namespace {

// One level; folders are walked right after they are listed, so a folder
// always comes before what it holds.
bool walkFolder(const std::string& folder, const std::string& relative, MapWalk* walk)
{
    return files::forEachEntry(joinPath(folder, "*"), [&](const WIN32_FIND_DATAA& entry) {
        const std::string path = relative.empty() ? std::string(entry.cFileName) : relative + "\\" + entry.cFileName;
        if (files::isLink(entry)) {
            if (walk->link.empty()) walk->link = path;
            return;
        }
        walk->items.push_back({files::isFolder(entry), path});
        if (files::isFolder(entry)) walkFolder(joinPath(folder, entry.cFileName), path, walk);
    });
}

}  // namespace

MapWalk walkMap(const std::string& mapFolder)
{
    MapWalk walk;
    walk.readable = walkFolder(mapFolder, std::string(), &walk);
    return walk;
}

}  // namespace record
