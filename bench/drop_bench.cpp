// A small map dropped on the real window, as a one-file archive and as a
// folder: from the drop until the map is listed, which is when the player
// can use it. The two ways take turns; each drop's map is removed before
// the next.
#include "benches.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "archive/map_names.h"
#include "archive/map_unpack.h"
#include "common/folder_tree.h"
#include "common/gbk_path.h"
#include "live_window.h"
#include "stopwatch.h"
#include "support/pump.h"
#include "ui/boxes/progress_dialog.h"
#include "ui/commands/folder_settings.h"
#include "ui/list/map_library.h"
#include "ui/list/map_list.h"

namespace bench {

namespace {

// The drop the shell hands a window: a DROPFILES header and the ANSI path
// with its two NULs. The window frees it.
HDROP makeDrop(const std::string& path)
{
    const std::string list = path + '\0' + '\0';
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size());
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->pt = {40, 40};
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), list.size());
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// Milliseconds from the drop until the handler returned with `name`
// listed; negative when it was not listed. The map is removed again.
double timeDrop(HWND window, const std::string& path, const std::string& library, const std::string& name)
{
    const Stopwatch clock;
    SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(makeDrop(path)), 0);
    const double ms = clock.elapsedMs();
    const bool listed = ui::maplist::find(name) >= 0;
    files::deleteFolderTree(paths::join(library, name));
    ui::refreshMapList();
    testing_support::pumpThroughFilterFor(20);
    return listed ? ms : -1;
}

}  // namespace

int dropBench(const std::string& zip, const std::string& folder, const std::string& library, int runs)
{
    const HWND window = openLiveWindow();
    if (!window) return 1;
    ui::mapDir = library;
    ui::refreshMapList();
    const std::string zipName = archive::mapNameFromArchivePath(zip);
    const std::string folderName = paths::lastName(folder);

    // Once each first: what a process pays on its first drop (the shell's
    // copy engine, the progress dialog's component) is not what the
    // player waits for on every drop.
    const double firstZip = timeDrop(window, zip, library, zipName);
    const double firstFolder = timeDrop(window, folder, library, folderName);
    std::vector<double> zipTimes, folderTimes;
    bool failed = firstZip < 0 || firstFolder < 0;
    for (int run = 0; run < runs && !failed; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool archiveTurn = (turn == 0) == (run % 2 == 0);
            const double ms = archiveTurn ? timeDrop(window, zip, library, zipName)
                                          : timeDrop(window, folder, library, folderName);
            failed = failed || ms < 0;
            (archiveTurn ? zipTimes : folderTimes).push_back(ms);
        }
    }

    // The pieces of the archive's drop, timed apart.
    std::vector<double> unpackTimes, cleanUpTimes, hiddenTimes, shownTimes;
    for (int run = 0; run < runs && !failed; ++run) {
        {
            const Stopwatch clock;
            archive::cleanUpLeftovers(library);
            cleanUpTimes.push_back(clock.elapsedMs());
        }
        {
            archive::UnpackResult result;
            const Stopwatch clock;
            failed = !archive::unpackMapArchive(zip, library, zipName, archive::UnpackOptions(), &result);
            unpackTimes.push_back(clock.elapsedMs());
            files::deleteFolderTree(paths::join(library, zipName));
        }
        // The progress dialog of a quick small unpack (never shown), and of
        // one it shows for.
        for (std::uint64_t showAtOnce : {UINT64_MAX, std::uint64_t(0)}) {
            const Stopwatch clock;
            {
                ui::ProgressDialog dialog("正在解压地图", zipName, showAtOnce);
                dialog.update(0, 1);
                dialog.update(1, 1);
            }
            (showAtOnce ? hiddenTimes : shownTimes).push_back(clock.elapsedMs());
        }
    }
    closeLiveWindow();
    if (failed) {
        std::fprintf(stderr, "qmbench: a dropped map was not listed\n");
        return 1;
    }
    const double a = median(zipTimes), b = median(folderTimes);
    std::printf("zip=%.1f folder=%.1f ratio=%.2f first-zip=%.1f first-folder=%.1f unpack=%.1f cleanup=%.1f"
                " dialog-hidden=%.1f dialog-shown=%.1f\n",
                a, b, a / b, firstZip, firstFolder, median(unpackTimes), median(cleanUpTimes), median(hiddenTimes),
                median(shownTimes));
    return 0;
}

}  // namespace bench
