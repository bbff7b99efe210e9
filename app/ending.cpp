#include "app/ending.h"

#include <ole2.h>

namespace app {

namespace {
CleanupFn g_cleanup = nullptr;
bool g_handlersEnabled = true;
bool g_cleanupDone = false;
}  // namespace

void installExitCleanup(CleanupFn cleanup) { g_cleanup = cleanup; }

bool handlersEnabled() { return g_handlersEnabled; }

void stopHandlers() { g_handlersEnabled = false; }

void endProgram(TerminateFn terminate)
{
    stopHandlers();
    if (!g_cleanupDone) {
        g_cleanupDone = true;
        if (g_cleanup) g_cleanup();
    }
    OleUninitialize();
    if (terminate) terminate(0);
    else ExitProcess(0);
}

}  // namespace app
