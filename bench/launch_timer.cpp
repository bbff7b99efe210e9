// Times programs from process creation to their first visible top-level
// window, alternating between them so both see the same machine load.
//   qm_launch_timer RUNS EXE...
// Prints one line per program: "<exe> <median ms> <min ms> <max ms>".
// Each started program is asked to close (WM_CLOSE) once its window shows.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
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

// Milliseconds until the window shows, or a negative value on failure.
double timeOneStart(const std::string& exe)
{
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    std::string commandLine = "\"" + exe + "\"";
    const std::string folder = folderOf(exe);

    const bench::Stopwatch clock;
    if (!CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &si, &pi))
        return -1;
    Search search = {pi.dwProcessId, nullptr};
    double shownAfter = -1;
    while (clock.elapsedMs() < 20000) {
        EnumWindows(findVisible, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            shownAfter = clock.elapsedMs();
            break;
        }
        if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
        Sleep(1);
    }
    if (search.found) PostMessageA(search.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return shownAfter;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: qm_launch_timer RUNS EXE...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int programs = argc - 2;
    std::vector<std::vector<double>> times(programs);
    // One start of each first, untimed: the first start of a program pays
    // for reading it from disk.
    for (int p = 0; p < programs; ++p) timeOneStart(argv[2 + p]);
    for (int run = 0; run < runs; ++run) {
        for (int p = 0; p < programs; ++p) {
            const double ms = timeOneStart(argv[2 + p]);
            if (ms < 0) {
                std::fprintf(stderr, "qm_launch_timer: %s showed no window\n", argv[2 + p]);
                return 1;
            }
            times[p].push_back(ms);
        }
    }
    for (int p = 0; p < programs; ++p) {
        const auto& t = times[p];
        double low = t[0], high = t[0];
        for (double v : t) {
            low = v < low ? v : low;
            high = v > high ? v : high;
        }
        std::printf("%s %.1f %.1f %.1f\n", argv[2 + p], bench::median(t), low, high);
    }
    return 0;
}
