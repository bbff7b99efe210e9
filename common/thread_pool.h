// One piece of work run on the system's thread pool (Vista and later), as
// many times as it is submitted. A PoolWork owns its work object and, when
// bounded, a private pool; it is waited for and closed when it goes.
#pragma once

#include <windows.h>

#include "common/non_copyable.h"

namespace win {

class PoolWork : NonCopyable {
public:
    using Run = void (*)(void* context);

    // maxThreads 0: the process's own pool, where no more runs go at once
    // than were submitted. Otherwise a private pool of at most that many
    // threads, so that many submissions wait for a free one.
    PoolWork(Run run, void* context, unsigned maxThreads);
    ~PoolWork();  // waits for every submitted run

    // False when the system gave no pool or work: the caller then does the
    // work itself.
    bool valid() const { return work_ != nullptr; }

    // Queues one more run; the work must be valid.
    void submit() { SubmitThreadpoolWork(work_); }

    // Returns when every run submitted so far has returned.
    void wait() { WaitForThreadpoolWorkCallbacks(work_, FALSE); }

private:
    static void CALLBACK callback(PTP_CALLBACK_INSTANCE, void* self, PTP_WORK);

    Run run_;
    void* context_;
    PTP_POOL pool_ = nullptr;
    TP_CALLBACK_ENVIRON environment_;
    PTP_WORK work_ = nullptr;
};

}  // namespace win
