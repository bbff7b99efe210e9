// refreshMapList over a large library against the bare enumeration that it
// is built on.
#include "benches.h"
#include "ui/commands/folder_settings.h"

#include <cstdio>
#include <vector>

#include "app/process_state.h"
#include "common/scoped_win.h"
#include "live_window.h"
#include "stopwatch.h"
#include "support/pump.h"
#include "ui/list/map_library.h"
#include "ui/list/map_list.h"

namespace bench {

namespace {

// The floor: every entry of the folder read once, sub-folders counted.
int enumerateFolders(const std::string& library)
{
    int folders = 0;
    WIN32_FIND_DATAA fd;
    win::ScopedFind find(FindFirstFileA((library + "\\*").c_str(), &fd));
    if (!find.valid()) return 0;
    do {
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && lstrcmpA(fd.cFileName, ".") != 0 &&
            lstrcmpA(fd.cFileName, "..") != 0)
            ++folders;
    } while (FindNextFileA(find.get(), &fd));
    return folders;
}

}  // namespace

int mapListBench(const std::string& library, int runs)
{
    if (!openLiveWindow()) return 1;
    ui::mapDir = library;
    const int folders = enumerateFolders(library);
    ui::refreshMapList();  // warm-up of both: the folder's entries in the cache
    std::vector<double> raw, refresh;
    for (int run = 0; run < runs; ++run) {
        {
            const Stopwatch clock;
            enumerateFolders(library);
            raw.push_back(clock.elapsedMs());
        }
        {
            const Stopwatch clock;
            ui::refreshMapList();
            refresh.push_back(clock.elapsedMs());
        }
        testing_support::pumpThroughFilterFor(5);
    }
    const int listed = ui::maplist::count();
    closeLiveWindow();
    if (listed != folders) {
        std::fprintf(stderr, "qmbench: the list holds %d entries for %d folders\n", listed, folders);
        return 1;
    }
    const double a = median(refresh), b = median(raw);
    std::printf("refreshMapList %d folders: %.1f ms vs FindFirstFile %.1f ms = %.2fx (goal <= 1.5x)\n",
                folders, a, b, a / b);
    return 0;
}

}  // namespace bench
