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
#include "archive/zip_format.h"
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

// Every entry read and inflated into a scratch buffer, nothing written:
// what unpacking spends in zlib (with the reads and CRC-32 checks it needs),
// in ms, or a negative value on failure.
double inflateOnlyMs(const std::string& zipPath)
{
    const Stopwatch clock;
    archive::ZipFile zip;
    archive::ZipFault fault = archive::ZipFault::None;
    DWORD error = 0;
    if (!zip.open(zipPath, &fault, &error)) return -1;
    static unsigned char input[64 * 1024], output[64 * 1024];
    archive::ZipEntry entry;
    zip.rewind();
    while (zip.next(&entry, &fault)) {
        std::uint64_t offset = 0;
        if (!zip.dataStart(entry, &offset, &fault)) return -1;
        archive::EntryReader reader(zip, entry, offset, input, sizeof(input));
        std::size_t produced = 0;
        do {
            if (!reader.read(output, sizeof(output), &produced, &fault)) return -1;
        } while (produced != 0);
    }
    return fault == archive::ZipFault::None ? clock.elapsedMs() : -1;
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
    const double peak = peakWorkingSetMiB();
    std::printf("%.1f %.1f %.1f %.1f\n", ms, peakBefore, peak, inflateOnlyMs(zip));
    return 0;
}

}  // namespace bench
