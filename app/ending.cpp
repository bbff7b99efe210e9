#include "app/ending.h"

#include <ole2.h>

#include "ui/controls/events.h"

namespace app {

namespace {
CleanupFn g_cleanup = nullptr;
bool g_cleanupDone = false;
}  // namespace

void installExitCleanup(CleanupFn cleanup) { g_cleanup = cleanup; }

void endProgram(TerminateFn terminate)
{
    ui::stopHandlers();
    if (!g_cleanupDone) {
        g_cleanupDone = true;
        if (g_cleanup) g_cleanup();
    }
    OleUninitialize();
    if (terminate) terminate(0);
    else ExitProcess(0);
}

}  // namespace app
