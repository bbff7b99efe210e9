/*
 * Helpers for tests that run a child process: runAndWait runs a command line and returns its exit
 * code, and readTrace reads the trace the child wrote.
 */
#include "support/crash_child.h"

#include <sstream>

#include "common/scoped_win.h"
#include "support/files.h"

namespace testing_support {

std::vector<TracedStep> readTrace(const std::string& path)
{
    std::vector<TracedStep> steps;
    std::istringstream in(readFile(path));
    // Pairs are read until one fails, so a last line missing its number is left out; an absent
    // file gives no steps.
    TracedStep s;
    while (in >> s.name >> s.index) steps.push_back(s);
    return steps;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

DWORD runAndWait(std::string commandLine)
{
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    // The command line is taken by value because CreateProcessA may write into the buffer it is
    // given.
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return 1000;
    win::ScopedHandle process(pi.hProcess), thread(pi.hThread);
    if (WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) {
        // Ours to end: a hung child must not outlive the test.
        TerminateProcess(process.get(), 1001);
        WaitForSingleObject(process.get(), 5000);
        return 1001;
    }
    DWORD code = 1001;
    GetExitCodeProcess(process.get(), &code);
    return code;
}

}  // namespace testing_support
