#include "ui/map_library.h"

#include "app/process_state.h"
#include "common/scoped_win.h"
#include "ui/map_list.h"

namespace ui {

namespace {
std::string g_listedLibrary;
}  // namespace

void refreshMapList()
{
    maplist::clear();
    g_listedLibrary = app::mapDir;
    if (g_listedLibrary.empty()) return;
    WIN32_FIND_DATAA fd;
    win::ScopedFind find(FindFirstFileA((g_listedLibrary + "\\*").c_str(), &fd));
    if (find.valid()) {
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
            const std::string name = fd.cFileName;
            if (name == "." || name == "..") continue;
            maplist::add(name);
        } while (FindNextFileA(find.get(), &fd));
    }
    maplist::select(0);
}

const std::string& listedLibrary() { return g_listedLibrary; }

}  // namespace ui
