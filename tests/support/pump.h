// Pumping this thread's messages in tests, in two ways named for what they
// do: through the program's own filter (the pre-translation of its message
// loop: tests of the main window), or plain (translation and dispatch only:
// windows the program did not make).
#pragma once

#include <windows.h>

namespace testing_support {

// Runs the program's pre-translation, translation and dispatch for about
// `ms` milliseconds (at least one pass).
void pumpThroughFilterFor(DWORD ms);

// Handles every message waiting for this thread, without the filter.
void pumpPlain();

// Pumps until `done()` is true or `limitMs` elapse (a bound for waiting on
// the system, not a measurement); returns done().
template <typename Done>
bool pumpThroughFilterUntil(Done done, DWORD limitMs)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > limitMs) return false;
        pumpThroughFilterFor(5);
    }
    return true;
}

template <typename Done>
bool pumpPlainUntil(Done done, DWORD limitMs = 5000)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > limitMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        pumpPlain();
    }
    return true;
}

}  // namespace testing_support
