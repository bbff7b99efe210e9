// A process that runs one install-record operation and can be killed at any
// step of it, for the crash tests:
//
//   record_child <op> <game> <map folder> <map name> <trace file> [<step> <index>]
//
// op is "load" (the program's load, with a file-by-file copy standing in
// for the shell's so that it can be killed half-way), "out" (take the map
// out), "all" (take everything out), "recover" (complete what a killed run
// left) or "hold" (own the store until the trace file's folder holds a file
// named "release", then end). Every step reached is appended to
// the trace file as "<step> <index>"; reaching the given step ends the
// process at once with exit code 99, as a kill would. The load's copy
// passes two steps of its own for each file: "half-written", with the
// first half of the file's bytes in place, and "copied". With
// QM_RECORD_CHILD_ROOM set, the load's check of the room sees plenty (the
// adversary's game folder lies on a disk smaller than the load's reserve).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/gbk_path.h"
#include "record/install_store.h"
#include "record/load_sequence.h"
#include "record/map_walk.h"
#include "record/store.h"
#include "record/test_seams.h"

namespace {

const char* g_trace = nullptr;

bool plentyOfRoom(const std::string&, std::uint64_t* free)
{
    *free = 1ull << 40;
    return true;
}

const char* g_killStep = nullptr;
unsigned g_killIndex = 0;

void onStep(const char* step, unsigned index)
{
    if (FILE* f = std::fopen(g_trace, "ab")) {
        std::fprintf(f, "%s %u\n", step, index);
        std::fclose(f);
    }
    if (g_killStep && !std::strcmp(step, g_killStep) && index == g_killIndex)
        TerminateProcess(GetCurrentProcess(), 99);
}

// A kill part-way through a file leaves it cut short, as a copy the system
// writes in pieces leaves it: its first half, at its full name.
void writeFirstHalf(const std::string& from, const std::string& to)
{
    HANDLE source = CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (source == INVALID_HANDLE_VALUE) return;
    std::string bytes(GetFileSize(source, nullptr) / 2, '\0');
    DWORD moved = 0;
    ReadFile(source, &bytes[0], static_cast<DWORD>(bytes.size()), &moved, nullptr);
    CloseHandle(source);
    HANDLE target = CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) return;
    WriteFile(target, bytes.data(), moved, &moved, nullptr);
    CloseHandle(target);
}

void copyMap(const std::string& map, const std::string& game)
{
    unsigned count = 0, files = 0;
    for (const record::MapItem& item : record::walkMap(map).items) {
        const std::string target = paths::join(game, item.path);
        if (item.folder) {
            CreateDirectoryA(target.c_str(), nullptr);
        } else {
            const std::string source = paths::join(map, item.path);
            writeFirstHalf(source, target);
            onStep("half-written", files++);
            CopyFileA(source.c_str(), target.c_str(), FALSE);
        }
        onStep("copied", count++);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6 && argc != 8) return 2;
    const std::string op = argv[1], game = argv[2], map = argv[3], name = argv[4];
    g_trace = argv[5];
    if (argc == 8) {
        g_killStep = argv[6];
        g_killIndex = static_cast<unsigned>(std::strtoul(argv[7], nullptr, 10));
    }
    record::setStepHook(onStep);
    if (GetEnvironmentVariableA("QM_RECORD_CHILD_ROOM", nullptr, 0)) record::setFreeSpaceProbe(plentyOfRoom);
    record::CommandResult result;
    if (op == "load") {
        const record::LoadResult load = record::loadMap(game, map, name, [&] {
            copyMap(map, game);
            return true;
        });
        if (load.outcome == record::LoadOutcome::Refused)
            return load.refusal.why == record::LoadRefusal::Why::Busy ? 4 : 3;
        return load.outcome == record::LoadOutcome::Copied ? 0 : 5;
    } else if (op == "out") {
        result = record::takeOutMap(game, name);
    } else if (op == "all") {
        result = record::takeOutAll(game);
    } else if (op == "recover") {
        result = record::recover(game);
    } else if (op == "hold") {
        record::StoreLock lock;
        DWORD error;
        if (lock.take(game, true, &error) != record::StoreLock::Result::Taken) return 3;
        onStep("held", 0);
        std::string release = g_trace;
        release = release.substr(0, release.find_last_of('\\') + 1) + "release";
        while (GetFileAttributesA(release.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(20);
        return 0;
    } else {
        return 2;
    }
    if (result.halt == record::Halt::Busy) return 4;
    return result.complete() ? 0 : 1;
}
