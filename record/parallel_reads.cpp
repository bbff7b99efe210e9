#include "record/parallel_reads.h"

#include <algorithm>

#include "common/thread_pool.h"

namespace record {

namespace {

// Below this many items, starting helpers costs more than they save.
constexpr std::size_t kWorthHelpers = 64;
// Each file is mostly a wait (the disk, the system's calls); while some
// readers wait, the others keep the processors busy.
constexpr unsigned kHelpersPerProcessor = 3;
constexpr unsigned kMostHelpers = 7;

struct Run {
    std::size_t count;
    const std::function<void(std::size_t, ReadBuffers&)>* work;
    volatile LONG next;
};

// Each reader takes the next item until none is left, so the items spread
// over however many readers the pool gets running.
void drain(void* parameter)
{
    auto* run = static_cast<Run*>(parameter);
    ReadBuffers buffers;
    for (;;) {
        const std::size_t i = static_cast<std::size_t>(InterlockedIncrement(&run->next) - 1);
        if (i >= run->count) return;
        (*run->work)(i, buffers);
    }
}

}  // namespace

void forEachInParallel(std::size_t count, const std::function<void(std::size_t, ReadBuffers&)>& work)
{
    Run run{count, &work, 0};
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const unsigned processors = static_cast<unsigned>(system.dwNumberOfProcessors);
    const unsigned helpers = count < kWorthHelpers ? 0 : std::min(kMostHelpers, kHelpersPerProcessor * processors);
    if (!helpers) {
        drain(&run);
        return;
    }
    // The process's pool, whose threads outlive the call: no more helpers
    // run than are submitted here.
    win::PoolWork helping(drain, &run, 0);
    if (helping.valid())
        for (unsigned i = 0; i < helpers; ++i) helping.submit();
    drain(&run);
    if (helping.valid()) helping.wait();
}

}  // namespace record
