// A process that unpacks one map archive, replacing a map of the same name,
// and can be killed at any step of it, for the crash tests:
//
//   archive_child <zip> <library> <map name> <trace file> [<step> <index>]
//
// Every step reached is appended to the trace file as "<step> <index>";
// reaching the given step ends the process at once with exit code 99, as a
// kill would. Exit code 0 when the map is in place, 3 when it was refused.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "archive/map_unpack.h"
#include "archive/work_folder.h"

namespace {

const char* g_trace = nullptr;
const char* g_killStep = nullptr;
unsigned g_killIndex = 0;

void onStep(const char* step, unsigned index)
{
    {
        std::ofstream trace(g_trace, std::ios::binary | std::ios::app);
        trace << step << ' ' << index << '\n';
    }
    if (g_killStep && !std::strcmp(step, g_killStep) && index == g_killIndex)
        TerminateProcess(GetCurrentProcess(), 99);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 7) return 2;
    g_trace = argv[4];
    if (argc == 7) {
        g_killStep = argv[5];
        g_killIndex = static_cast<unsigned>(std::strtoul(argv[6], nullptr, 10));
    }
    archive::setStepHook(onStep);
    archive::UnpackOptions options;
    options.replaceExisting = true;
    archive::UnpackResult result;
    return archive::unpackMapArchive(argv[1], argv[2], argv[3], options, &result) ? 0 : 3;
}
