// The real program, started as its own process.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/win_test.h"
#include "ui/window_layout.h"

using namespace testing_support;

namespace {

struct RunningProgram {
    PROCESS_INFORMATION pi = {};
    HWND window = nullptr;

    // Copies the program into `folder` and starts it from another working
    // folder, as a shortcut might.
    bool start(const std::string& folder)
    {
        const std::string exe = folder + "\\" QM_EXE_NAME;
        if (!CopyFileA((testProgramFolder() + "\\" QM_EXE_NAME).c_str(), exe.c_str(), FALSE)) return false;
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        std::string cmd = "\"" + exe + "\"";
        char tempDir[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, tempDir);
        if (!CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, tempDir, &si, &pi))
            return false;
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 15000) {
            window = findWindow();
            if (window && IsWindowVisible(window)) return true;
            Sleep(20);
        }
        return false;
    }
    HWND findWindow() const
    {
        for (HWND w = FindWindowExA(nullptr, nullptr, "QuenmarkMapManager", nullptr); w;
             w = FindWindowExA(nullptr, w, "QuenmarkMapManager", nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == pi.dwProcessId) return w;
        }
        return nullptr;
    }
    DWORD waitExit()
    {
        DWORD code = 12345;
        if (WaitForSingleObject(pi.hProcess, 15000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
        return code;
    }
    ~RunningProgram()
    {
        if (pi.hProcess) {
            if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 1);
            CloseHandle(pi.hProcess);
            CloseHandle(pi.hThread);
        }
    }
};

}  // namespace

TEST(Program, CloseEndsWithExitCodeZero)
{
    TempDir folder("qmprog");
    RunningProgram program;
    ASSERT_TRUE(program.start(folder.path()));
    char title[64] = {};
    GetWindowTextA(program.window, title, sizeof(title));
    EXPECT_STREQ("Quenmark", title);
    PostMessageA(program.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, program.waitExit());
}

TEST(Program, StartsInAFolderWhoseNameHoldsA5CTrailByte)
{
    TempDir base("qmprog");
    const std::string folder = base / "淺";
    makeDir(folder);
    RunningProgram program;
    ASSERT_TRUE(program.start(folder));
    PostMessageA(program.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, program.waitExit());
}

TEST(Program, TheExitButtonEndsTheProcessWithExitCodeZero)
{
    TempDir folder("qmprog");
    RunningProgram program;
    ASSERT_TRUE(program.start(folder.path()));
    HWND exitButton = GetDlgItem(program.window, ui::kControls[static_cast<int>(ui::Role::exitButton)].id);
    ASSERT_TRUE(exitButton);
    PostMessageA(exitButton, BM_CLICK, 0, 0);
    EXPECT_EQ(0u, program.waitExit());
}
