// Installing a map through the shell's copy, timed inside the process so
// that starting Wine is not part of the figure.
#include "benches.h"

#include <windows.h>
#include <ole2.h>

#include <cstdio>

#include "stopwatch.h"
#include "ui/shell_ops.h"

namespace bench {

int copyBench(const std::string& map, const std::string& game)
{
    OleInitialize(nullptr);
    const Stopwatch clock;
    const bool copied = ui::copyWithShellProgress(game + "\\", {map + "\\*"});
    const double ms = clock.elapsedMs();
    OleUninitialize();
    if (!copied) {
        std::fprintf(stderr, "qmbench: the shell's copy reported a failure\n");
        return 1;
    }
    std::printf("%.1f\n", ms);
    return 0;
}

}  // namespace bench
