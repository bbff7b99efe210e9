/*
 * Keeps one performance-counter value per start-up step in a static table indexed by the Step
 * value, and writes the stamped values as text lines to the file that QM_STARTUP_STEPS names.
 */
#include "common/startup_steps.h"

#include <windows.h>

#include <string>
#include <vector>

#include "common/file_bytes.h"

namespace startup {

namespace {

constexpr char kVariable[] = "QM_STARTUP_STEPS";
constexpr const char* kStepNames[kStepCount] = {"process start", "libraries", "main window", "controls",
                                                "settings",      "images",    "list",        "show"};

LONGLONG g_stamps[kStepCount] = {};

}  // namespace

void stamp(Step step)
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    g_stamps[static_cast<int>(step)] = now.QuadPart;
}

void writeStampsIfAsked()
{
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA(kVariable, path, sizeof(path));
    // An unset variable gives 0, and a name too long for the buffer gives the size it needs;
    // neither writes anything.
    if (length == 0 || length >= sizeof(path)) return;
    std::string lines;
    for (int i = 0; i < kStepCount; ++i) {
        // A zero entry is a step that was never stamped, so it is left out.
        if (g_stamps[i] == 0) continue;
        lines += std::to_string(g_stamps[i]) + ' ' + kStepNames[i] + '\n';
    }
    files::writeBytesToFile(path, {lines});
}

}  // namespace startup
