/*
 * Wraps one thread-pool work object: the constructor binds it to the process's pool or to a
 * private capped one, the static callback forwards each run to the stored function and context,
 * and the destructor waits for runs before closing.
 */
#include "common/thread_pool.h"

namespace win {

PoolWork::PoolWork(Run run, void* context, unsigned maxThreads) : run_(run), context_(context)
{
    InitializeThreadpoolEnvironment(&environment_);
    if (maxThreads) {
        pool_ = CreateThreadpool(nullptr);
        // Without a private pool no work is made, so work_ stays null and valid() is false.
        if (!pool_) return;
        SetThreadpoolThreadMaximum(pool_, maxThreads);
        SetThreadpoolCallbackPool(&environment_, pool_);
    }
    work_ = CreateThreadpoolWork(callback, this, &environment_);
}

PoolWork::~PoolWork()
{
    // The work goes first: a pool is closed only once nothing uses it.
    if (work_) {
        WaitForThreadpoolWorkCallbacks(work_, FALSE);
        CloseThreadpoolWork(work_);
    }
    DestroyThreadpoolEnvironment(&environment_);
    if (pool_) CloseThreadpool(pool_);
}

void CALLBACK PoolWork::callback(PTP_CALLBACK_INSTANCE, void* self, PTP_WORK)
{
    auto* work = static_cast<PoolWork*>(self);
    work->run_(work->context_);
}

}  // namespace win
