// What SHA-256 costs on one core here: the system's hash (under Wine,
// bcrypt's portable C) over bytes already in memory, fed in the record's
// chunk size, so that a figure of the record can say how much of it is the
// hash alone.
#include "benches.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "record/print.h"
#include "record/read_buffers.h"
#include "stopwatch.h"

namespace bench {

int hashBench(int megabytes)
{
    std::vector<unsigned char> chunk(record::kReadChunk);
    unsigned state = 12345;
    for (unsigned char& c : chunk) {
        state = state * 1103515245u + 12345u;
        c = static_cast<unsigned char>(state >> 16);
    }
    const int chunks = megabytes * (1 << 20) / static_cast<int>(record::kReadChunk);
    record::PrintMaker warm(record::PrintKind::Sha256);  // loads the system's hash before the clock
    warm.add(chunk.data(), 64);
    if (!warm.finish().known()) {
        std::fprintf(stderr, "qmbench: the system makes no SHA-256\n");
        return 1;
    }
    const Stopwatch clock;
    record::PrintMaker maker(record::PrintKind::Sha256);
    for (int i = 0; i < chunks; ++i) maker.add(chunk.data(), chunk.size());
    const bool made = maker.finish().known();
    const double ms = clock.elapsedMs();
    if (!made || chunks <= 0) return 1;
    const double mib = static_cast<double>(chunks) * record::kReadChunk / (1 << 20);
    std::printf("ms-per-mib=%.3f mib-per-s=%.1f mib=%.0f\n", ms / mib, 1000.0 * mib / ms, mib);
    return 0;
}

}  // namespace bench
