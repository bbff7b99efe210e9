// Installing a map through the shell's copy, timed inside the process so
// that starting Wine is not part of the figure.
#include "benches.h"

#include <windows.h>
#include <ole2.h>

#include <cstdio>

#include "common/scoped_win.h"

#include "replace_answerer.h"
#include "stopwatch.h"
#include "ui/commands/shell_ops.h"

namespace bench {

namespace {

// The same files copied one by one with CopyFileA: what Wine's own file
// copying costs without the shell around it.
bool copyTree(const std::string& from, const std::string& to)
{
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA fd;
    win::ScopedFind find(FindFirstFileA((from + "\\*").c_str(), &fd));
    if (!find.valid()) return false;
    bool ok = true;
    do {
        if (lstrcmpA(fd.cFileName, ".") == 0 || lstrcmpA(fd.cFileName, "..") == 0) continue;
        const std::string source = from + "\\" + fd.cFileName;
        const std::string target = to + "\\" + fd.cFileName;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = copyTree(source, target) && ok;
        else
            ok = CopyFileA(source.c_str(), target.c_str(), FALSE) && ok;
    } while (FindNextFileA(find.get(), &fd));
    return ok;
}

}  // namespace

int rawCopyBench(const std::string& map, const std::string& game)
{
    const Stopwatch clock;
    const bool copied = copyTree(map, game);
    const double ms = clock.elapsedMs();
    if (!copied) {
        std::fprintf(stderr, "qmbench: CopyFileA failed\n");
        return 1;
    }
    std::printf("%.1f\n", ms);
    return 0;
}

int copyBench(const std::string& map, const std::string& game)
{
    OleInitialize(nullptr);
    ReplaceAnswerer answerer;
    const Stopwatch clock;
    const bool copied = ui::copyWithShellProgress(game + "\\", {map + "\\*"});
    const double ms = clock.elapsedMs();
    const int questions = answerer.stop();
    OleUninitialize();
    if (!copied || answerer.others()) {
        std::fprintf(stderr, "qmbench: the shell's copy reported a failure (%d other dialogs)\n",
                     answerer.others());
        return 1;
    }
    std::printf("total=%.1f questions=%d\n", ms, questions);
    return 0;
}

}  // namespace bench
