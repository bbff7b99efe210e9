// The real program, started as its own process.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/files.h"
#include "support/running_program.h"
#include "ui/controls/window_layout.h"

using namespace testing_support;

TEST(Program, CloseEndsWithExitCodeZero)
{
    TempDir folder("qmprog");
    RunningProgram program;
    // start runs the program in the given folder and returns once its main window can be reached
    // through window().
    ASSERT_TRUE(program.start(folder.path()));
    char title[64] = {};
    GetWindowTextA(program.window(), title, sizeof(title));
    EXPECT_STREQ("Quenmark", title);
    // Posting returns at once instead of waiting on the other process, and waitExit then yields
    // its exit code.
    PostMessageA(program.window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, program.waitExit());
}

TEST(Program, StartsInAFolderWhoseNameHoldsA5CTrailByte)
{
    TempDir base("qmprog");
    // This name holds 0x5C, the backslash's byte value, as a trail byte; the program must still
    // start and close normally there.
    const std::string folder = base / "淺";
    makeDir(folder);
    RunningProgram program;
    ASSERT_TRUE(program.start(folder));
    PostMessageA(program.window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, program.waitExit());
}

TEST(Program, TheExitButtonEndsTheProcessWithExitCodeZero)
{
    TempDir folder("qmprog");
    RunningProgram program;
    ASSERT_TRUE(program.start(folder.path()));
    // The button is found by the control id that the layout table gives its role.
    HWND exitButton = GetDlgItem(program.window(), ui::kControls[static_cast<int>(ui::Role::exitButton)].id);
    ASSERT_TRUE(exitButton);
    PostMessageA(exitButton, BM_CLICK, 0, 0);
    EXPECT_EQ(0u, program.waitExit());
}
