#include "support/map_listing.h"

#include <windows.h>

#include "ui/map_list.h"

namespace testing_support {

std::vector<std::string> foldersOf(const std::string& library)
{
    std::vector<std::string> names;
    if (library.empty()) return names;
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((library + "\\*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = fd.cFileName;
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    return names;
}

std::vector<std::string> listedMaps()
{
    std::vector<std::string> names;
    for (int i = 0; i < ui::maplist::count(); ++i) names.push_back(ui::maplist::text(i));
    return names;
}

}  // namespace testing_support
