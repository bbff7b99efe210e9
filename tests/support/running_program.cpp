/*
 * Copies the built program into a folder, starts it with the temporary folder as working folder,
 * and polls until a visible top-level window of its class belongs to that process. The handle
 * found there is what controlText reads from. The destructor terminates the process if it is still
 * running, then closes both handles.
 */
#include "support/running_program.h"

#include <vector>

#include "support/files.h"

namespace testing_support {

RunningProgram::~RunningProgram()
{
    if (!pi_.hProcess) return;
    // A zero timeout only tests whether the process is still running; if so, it is ended with exit
    // code 1.
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 1);
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
}

bool RunningProgram::start(const std::string& folder)
{
    const std::string exe = folder + "\\" QM_EXE_NAME;
    // FALSE overwrites a copy left in the folder.
    if (!CopyFileA((testProgramFolder() + "\\" QM_EXE_NAME).c_str(), exe.c_str(), FALSE)) return false;
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    // CreateProcessA may write into the command buffer, hence the non-const data().
    std::string cmd = "\"" + exe + "\"";
    char tempDir[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, tempDir);
    if (!CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, tempDir, &si, &pi_))
        return false;
    const DWORD start = GetTickCount();
    // Polls for up to 15 s in 20 ms waits, and fails at once if the process exits first.
    while (GetTickCount() - start < 15000) {
        window_ = findWindow();
        if (window_ && IsWindowVisible(window_)) return true;
        if (WaitForSingleObject(pi_.hProcess, 20) == WAIT_OBJECT_0) return false;
    }
    return false;
}

HWND RunningProgram::findWindow() const
{
    // Other processes may own windows of the same class, so each one is checked against this
    // process's id.
    for (HWND w = FindWindowExA(nullptr, nullptr, "QuenmarkMapManager", nullptr); w;
         w = FindWindowExA(nullptr, w, "QuenmarkMapManager", nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == pi_.dwProcessId) return w;
    }
    return nullptr;
}

DWORD RunningProgram::waitExit()
{
    DWORD code = 12345;
    if (WaitForSingleObject(pi_.hProcess, 15000) == WAIT_OBJECT_0) GetExitCodeProcess(pi_.hProcess, &code);
    return code;
}

std::string RunningProgram::controlText(int id) const
{
    HWND control = GetDlgItem(window_, id);
    const LRESULT length = SendMessageA(control, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return std::string();
    // One more for the terminator; the count WM_GETTEXT returns excludes it.
    std::vector<char> buffer(length + 1);
    const LRESULT copied =
        SendMessageA(control, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data(), copied > 0 ? copied : 0);
}

}  // namespace testing_support
