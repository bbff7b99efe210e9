/*
 * foldersOf lists the library with a "*" wildcard and keeps the entries files::isFolder accepts,
 * in the order the enumeration yields them. listedMaps reads the main window's list back through
 * ui::maplist, so a test can compare what the list shows with what the disk holds.
 */
#include "support/map_listing.h"

#include <windows.h>

#include "common/folder_listing.h"
#include "ui/list/map_list.h"

namespace testing_support {

std::vector<std::string> foldersOf(const std::string& library)
{
    std::vector<std::string> names;
    if (library.empty()) return names;
    files::forEachEntry(library + "\\*", [&](const WIN32_FIND_DATAA& entry) {
        if (files::isFolder(entry)) names.push_back(entry.cFileName);
    });
    return names;
}

std::vector<std::string> listedMaps()
{
    std::vector<std::string> names;
    for (int i = 0; i < ui::maplist::count(); ++i) names.push_back(ui::maplist::text(i));
    return names;
}

}  // namespace testing_support
