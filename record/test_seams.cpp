#include "record/test_seams.h"

#include "common/scoped_win.h"

namespace record {

namespace {

StepHook g_hook = nullptr;

}  // namespace

void setStepHook(StepHook hook) { g_hook = hook; }

void step(const char* name, unsigned index)
{
    if (!g_hook) return;
    // Steps of work spread over threads reach the hook one at a time.
    static SRWLOCK one = SRWLOCK_INIT;
    win::ScopedSrwExclusive held(one);
    g_hook(name, index);
}

}  // namespace record
