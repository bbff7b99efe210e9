// Unpacking a map archive, timed inside the process, with the process's
// peak working set: the figure that shows memory does not grow with the
// archive.
#include "benches.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "archive/map_unpack.h"
#include "common/file_bytes.h"
#include "stopwatch.h"
#include "support/zip_writer.h"

namespace bench {

namespace {

double peakWorkingSetMiB()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return -1;
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

}  // namespace

int makeZipBench(const std::string& path, int files, int bytes)
{
    // Half of every file is noise, half a repeated line: about what map
    // data packs to, and deflate has real work on both halves.
    std::vector<testing_support::ZipItem> items(static_cast<std::size_t>(files));
    for (int i = 0; i < files; ++i) {
        testing_support::ZipItem& item = items[static_cast<std::size_t>(i)];
        char name[64];
        wsprintfA(name, "图/part%02d/file%04d.dat", i / 100, i);
        item.name = name;
        item.deflate = true;
        const std::string line = "地形 " + std::to_string(i) + " 单位=12 高度=340\r\n";
        item.data = testing_support::noise(static_cast<std::size_t>(bytes / 2), static_cast<unsigned>(i));
        while (item.data.size() < static_cast<std::size_t>(bytes)) item.data += line;
        item.data.resize(static_cast<std::size_t>(bytes));
    }
    if (!files::writeBytesToFile(path, {testing_support::zipArchive(items)})) {
        std::fprintf(stderr, "qmbench: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int unzipBench(const std::string& zip, const std::string& library)
{
    const double peakBefore = peakWorkingSetMiB();
    archive::UnpackResult result;
    const Stopwatch clock;
    const bool done = archive::unpackMapArchive(zip, library, "图", archive::UnpackOptions(), &result);
    const double ms = clock.elapsedMs();
    if (!done) {
        std::fprintf(stderr, "qmbench: unpacking failed\n");
        return 1;
    }
    std::printf("%.1f %.1f %.1f\n", ms, peakBefore, peakWorkingSetMiB());
    return 0;
}

}  // namespace bench
