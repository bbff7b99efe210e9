/*
 * Tests how the program starts and ends. prepareProcess turns the executable's path into a folder
 * and a working directory and applies them, starts GDI+, registers the load dialog's class and
 * readies the common controls. endProgram runs the installed clean-up once, stops event handlers
 * and passes exit code 0 on. When run cannot make its main window, it reports this in a message
 * box, which a DialogWatcher thread answers, and gives -1.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>

#include <string>

#include "app/ending.h"
#include "app/exe_dir.h"
#include "app/load_dialog.h"
#include "app/process_state.h"
#include "app/startup.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "ui/commands/folder_settings.h"
#include "ui/controls/events.h"

// Each case pairs a full path with the folder expected. The cut falls at the last backslash that
// is a real separator, a drive root keeps no backslash, and a bare name gives an empty folder.
TEST(ExeDir, CutsAtTheLastRealSeparator)
{
    struct Case { const char* path; const char* folder; };
    const Case cases[] = {
        {"C:\\Games\\Quenmark.exe", "C:\\Games"},
        {"C:\\Quenmark.exe", "C:"},
        // 淺 is 9C 5C: its trail byte is not a separator.
        {"C:\\淺\\Quenmark.exe", "C:\\淺"},
        {"C:\\dir\\淺.exe", "C:\\dir"},
        {"D:\\地图\\淺淺\\a.exe", "D:\\地图\\淺淺"},
        {"\\\\server\\share\\a.exe", "\\\\server\\share"},
        {"Quenmark.exe", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.folder, app::folderOfPath(c.path)) << c.path;
    // Without this check, a source saved in another encoding would leave the double-byte cases
    // above testing nothing.
    EXPECT_EQ(std::string("\x9C\x5C"), "淺") << "the source really holds a 0x5C trail byte";
}

TEST(ExeDir, DriveRootBecomesTheCurrentDirectoryRoot)
{
    // A bare "C:" names the drive's current directory rather than its root, so the root gets its
    // backslash back; other folders pass unchanged.
    EXPECT_EQ("C:\\", app::currentDirectoryFor("C:"));
    EXPECT_EQ("C:\\Games", app::currentDirectoryFor("C:\\Games"));
}

TEST(StartUp, PreparesTheProcessInOrder)
{
    // Started from elsewhere, as a shortcut with its own working folder does.
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // Moving away first means the later match with exeDir proves that prepareProcess changed the
    // working directory.
    SetCurrentDirectoryA(temp);
    app::prepareProcess();
    char cwd[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, cwd);
    EXPECT_EQ(testing_support::testProgramFolder(), app::exeDir);
    EXPECT_EQ(app::exeDir, cwd);
    EXPECT_NE(0u, app::gdiplusToken);
    const GUID time = {0x6AEDBD6D, 0x3FB5, 0x418A, {0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72}};
    EXPECT_TRUE(IsEqualGUID(time, app::frameDimensionTime));
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    EXPECT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "VexelLoadDialog", &wc));
    // A null instance makes the lookup search the system's classes.
    EXPECT_TRUE(GetClassInfoExA(nullptr, "tooltips_class32", &wc)) << "common controls ready";
}

TEST(Ending, RunsTheCleanupOnceStopsHandlersAndExitsWithZero)
{
    // These are static so the captureless lambdas below can reach them.
    static int cleanups = 0;
    static int terminations = 0;
    static UINT code = 99;
    static int handled = 0;
    app::installExitCleanup([] { ++cleanups; });
    ui::events().helpClicked = [] { ++handled; };
    OleInitialize(nullptr);
    OleInitialize(nullptr);

    ui::raise(ui::events().helpClicked);
    EXPECT_EQ(1, handled);
    // endProgram hands its exit code to this callable, which only records it, so the test process
    // goes on.
    app::endProgram([](UINT c) { ++terminations; code = c; });
    EXPECT_EQ(1, cleanups);
    EXPECT_EQ(1, terminations);
    EXPECT_EQ(0u, code);
    ui::raise(ui::events().helpClicked);
    EXPECT_EQ(1, handled) << "no handler after the ending began";

    app::endProgram([](UINT) {});
    EXPECT_EQ(1, cleanups) << "the clean-up never runs twice";
}

TEST(Ending, ExitCleanupReleasesTheProcessState)
{
    ui::gameDir = "C:\\game";
    ui::mapDir = "C:\\maps";
    app::prepareFrameDimensionTime();
    app::exitCleanup();
    EXPECT_TRUE(ui::gameDir.empty());
    EXPECT_TRUE(ui::mapDir.empty());
    EXPECT_TRUE(IsEqualGUID(GUID{}, app::frameDimensionTime));
}

TEST(StartUp, AWindowThatCannotBeCreatedIsReportedAndGivesMinusOne)
{
    ui::gameDir = "kept";
    testing_support::DialogWatcher watcher({IDOK});
    // The creator given to run yields no window, so run takes its failure path on this thread
    // while the watcher answers the box.
    const int result = app::run([]() -> HWND { return nullptr; });
    const auto& seen = watcher.join();
    EXPECT_EQ(-1, result);
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("Quenmark", seen[0].caption);
    EXPECT_FALSE(seen[0].text.empty());
    EXPECT_EQ("kept", ui::gameDir) << "the exit clean-up does not run";
    EXPECT_TRUE(ui::handlersEnabled());
}

namespace {

// Refuses the creation of every edit box, as a system short of resources
// might: the real window's creation then fails half-way.
LRESULT CALLBACK refuseEditBoxes(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        const CBT_CREATEWNDA* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
        const LPCSTR cls = create->lpcs->lpszClass;
        // A class given as an atom has no name to compare. A nonzero result for HCBT_CREATEWND
        // refuses that window.
        if (!IS_INTRESOURCE(cls) && !lstrcmpiA(cls, "EDIT")) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// The half-made window is destroyed before the box shows; the box must
// still wait for its answer.
TEST(StartUp, AControlThatCannotBeCreatedIsReportedInABoxThatStays)
{
    // The hook covers this thread only, so just the windows that run makes here are refused.
    HHOOK hook = SetWindowsHookExA(WH_CBT, refuseEditBoxes, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    bool stayed = false;
    testing_support::DialogWatcher watcher({IDOK}, [&](HWND box) {
        // Waiting before looking gives a box that would close by itself with its destroyed owner
        // the time to be gone.
        Sleep(300);
        stayed = IsWindowVisible(box) != FALSE;
    });
    const int result = app::run();
    UnhookWindowsHookEx(hook);
    const auto& seen = watcher.join();
    EXPECT_EQ(-1, result);
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("无法创建主窗口，程序将退出。", seen[0].text);
    EXPECT_TRUE(stayed) << "the box waited for its answer";
}
