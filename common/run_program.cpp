/*
 * Starts a program with CreateProcessA on a writable, null-terminated copy of the command line,
 * then either waits for it to end or gives it up to one second to take input; the guards close
 * both returned handles before it returns.
 */
#include "common/run_program.h"

#include <windows.h>

#include <vector>

#include "common/scoped_win.h"

namespace process {

#if !defined(_WIN64)
static_assert(sizeof(STARTUPINFOA) == 68, "STARTUPINFOA as the 32-bit system expects it");
#endif

bool runProgram(const std::string& application, const std::string& commandLine, bool wait)
{
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    // CreateProcessA may write into the command line.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    // CreateProcessA needs a terminated buffer, so an empty command line is passed as just this
    // terminator.
    line.push_back('\0');
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(application.empty() ? nullptr : application.c_str(), line.data(), nullptr,
                        nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    // Declared in this order so the thread handle is closed first.
    win::ScopedHandle process(pi.hProcess);
    win::ScopedHandle thread(pi.hThread);
    if (wait) WaitForSingleObject(process.get(), INFINITE);
    else WaitForInputIdle(process.get(), 1000);
    return true;
}

}  // namespace process
