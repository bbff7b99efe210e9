// Times programs from process creation to their first visible top-level
// window, taking turns between them so all see the same machine load.
//   qm_launch_timer RUNS PROGRAM...
// PROGRAM is an executable's path, or a path, "|" and one argument for it
// ("|" cannot be part of a Windows path): one program may be timed with
// different arguments in the same run.
// Prints one line per program: "<program> <median ms> <min ms> <max ms>".
// Then, for each program that reported its start-up steps (the file named
// by QM_STARTUP_STEPS, see common/startup_steps.h), one line per step:
// "step<TAB><program><TAB><step><TAB><median ms><TAB><min ms><TAB><max ms>",
// each step timed from the end of the one before; the first from process
// creation, and "seen" from the last stamp to the window found here.
// Each started program is asked to close (WM_CLOSE) once its window shows.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "stopwatch.h"

namespace {

struct Search {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK findVisible(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == search->pid && IsWindowVisible(hwnd)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

LONGLONG counterNow()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double counterMs(LONGLONG ticks)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

// The file the started programs write their step stamps to; the counter is
// the same for every process of the machine.
std::string stepsFile()
{
    static const std::string path = [] {
        char folder[MAX_PATH] = {}, file[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, folder);
        GetTempFileNameA(folder, "qms", 0, file);
        return std::string(file);
    }();
    return path;
}

using Steps = std::vector<std::pair<std::string, double>>;

// The stamps a program wrote, as step durations from `launched` on, with
// "seen" up to `seenAt`; empty when it wrote none.
Steps readSteps(LONGLONG launched, LONGLONG seenAt)
{
    Steps steps;
    FILE* file = std::fopen(stepsFile().c_str(), "r");
    if (!file) return steps;
    LONGLONG previous = launched;
    char line[256];
    while (std::fgets(line, sizeof(line), file)) {
        std::istringstream fields(line);
        LONGLONG stamp = 0;
        std::string name, word;
        if (!(fields >> stamp)) continue;
        while (fields >> word) name += (name.empty() ? "" : " ") + word;
        steps.emplace_back(name, counterMs(stamp - previous));
        previous = stamp;
    }
    std::fclose(file);
    if (!steps.empty()) steps.emplace_back("seen", counterMs(seenAt - previous));
    return steps;
}

struct Start {
    double shownMs = -1;  // negative on failure
    Steps steps;
};

Start timeOneStart(const std::string& program)
{
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    const size_t bar = program.find('|');
    const std::string exe = program.substr(0, bar);
    std::string commandLine = "\"" + exe + "\"";
    if (bar != std::string::npos) commandLine += " \"" + program.substr(bar + 1) + "\"";
    const std::string folder = folderOf(exe);
    DeleteFileA(stepsFile().c_str());

    Start start;
    const LONGLONG launched = counterNow();
    const bench::Stopwatch clock;
    if (!CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &si, &pi))
        return start;
    Search search = {pi.dwProcessId, nullptr};
    LONGLONG seenAt = 0;
    while (clock.elapsedMs() < 20000) {
        EnumWindows(findVisible, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            seenAt = counterNow();
            start.shownMs = clock.elapsedMs();
            break;
        }
        if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
        Sleep(1);
    }
    if (search.found) PostMessageA(search.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (search.found) start.steps = readSteps(launched, seenAt);
    return start;
}

// Step name and its durations over the runs, in the order first seen.
using StepTimes = std::vector<std::pair<std::string, std::vector<double>>>;

void addSteps(StepTimes& times, const Steps& steps)
{
    for (const auto& [name, ms] : steps) {
        auto it = times.begin();
        while (it != times.end() && it->first != name) ++it;
        if (it == times.end()) it = times.insert(it, {name, {}});
        it->second.push_back(ms);
    }
}

void lowHigh(const std::vector<double>& t, double* low, double* high)
{
    *low = *high = t.empty() ? 0 : t[0];
    for (double v : t) {
        *low = v < *low ? v : *low;
        *high = v > *high ? v : *high;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: qm_launch_timer RUNS PROGRAM...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int programs = argc - 2;
    SetEnvironmentVariableA("QM_STARTUP_STEPS", stepsFile().c_str());
    std::vector<std::vector<double>> times(programs);
    std::vector<StepTimes> stepTimes(programs);
    // One start of each first, untimed: the first start of a program pays
    // for reading it from disk.
    for (int p = 0; p < programs; ++p) timeOneStart(argv[2 + p]);
    // Every other round in the reverse order: a start can leave work behind
    // (a closing process, the server's clean-up), and no program should
    // always be the one that follows the same other.
    for (int run = 0; run < runs; ++run) {
        for (int turn = 0; turn < programs; ++turn) {
            const int p = run % 2 ? programs - 1 - turn : turn;
            const Start start = timeOneStart(argv[2 + p]);
            if (start.shownMs < 0) {
                std::fprintf(stderr, "qm_launch_timer: %s showed no window\n", argv[2 + p]);
                return 1;
            }
            times[p].push_back(start.shownMs);
            addSteps(stepTimes[p], start.steps);
        }
    }
    DeleteFileA(stepsFile().c_str());
    double low, high;
    for (int p = 0; p < programs; ++p) {
        lowHigh(times[p], &low, &high);
        std::printf("%s %.1f %.1f %.1f\n", argv[2 + p], bench::median(times[p]), low, high);
    }
    for (int p = 0; p < programs; ++p) {
        for (const auto& [name, t] : stepTimes[p]) {
            lowHigh(t, &low, &high);
            std::printf("step\t%s\t%s\t%.1f\t%.1f\t%.1f\n", argv[2 + p], name.c_str(), bench::median(t), low,
                        high);
        }
    }
    return 0;
}
