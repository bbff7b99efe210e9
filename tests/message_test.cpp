// The program's message boxes and the guard around shell dialogs.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

#include "support/main_window_fixture.h"
#include "ui/boxes/message_box.h"
#include "ui/boxes/program_windows_guard.h"

using namespace testing_support;
using namespace ui;

// IDYES is 6 and IDNO is 7, so pinning Yes at 5 and No at 6 pins the enum at the result minus one;
// 0, 8 and -1 are none of the listed IDs, and each comes back as Ok.
TEST(MessageAnswer, IsTheResultMinusOneAndUnknownResultsCountAsOk)
{
    const std::pair<int, MessageAnswer> rows[] = {
        {IDOK, MessageAnswer::Ok},         {IDCANCEL, MessageAnswer::Cancel},
        {IDABORT, MessageAnswer::Abort},   {IDRETRY, MessageAnswer::Retry},
        {IDIGNORE, MessageAnswer::Ignore}, {IDYES, MessageAnswer::Yes},
        {IDNO, MessageAnswer::No},         {0, MessageAnswer::Ok},
        {8, MessageAnswer::Ok},            {-1, MessageAnswer::Ok},
    };
    // Streaming the raw result names the row that failed.
    for (const auto& row : rows) EXPECT_EQ(row.second, messageAnswerFrom(row.first)) << row.first;
    EXPECT_EQ(5, static_cast<int>(MessageAnswer::Yes));
    EXPECT_EQ(6, static_cast<int>(MessageAnswer::No));
}

class ShowMessageTest : public MainWindowFixture {};

TEST_F(ShowMessageTest, BoxesAreTaskModalOwnerlessAndCaptionedAsAsked)
{
    ASSERT_TRUE(create());
    struct Row {
        const char* text;
        UINT style;
        const char* caption;
        int press;
        const char* shownCaption;
        bool icon;
        MessageAnswer answer;
    };
    // An empty caption is shown as "信息：", and only the MB_ICONINFORMATION row shows an icon; each
    // row presses the button whose answer it expects.
    const Row rows[] = {
        {"已载入地图！", MB_OK, "", IDOK, "信息：", false, MessageAnswer::Ok},
        {"是否删除甲？", MB_YESNO, "Brindlow提示！", IDNO, "Brindlow提示！", false, MessageAnswer::No},
        {"是否删除甲？", MB_YESNO, "Brindlow提示！", IDYES, "Brindlow提示！", false, MessageAnswer::Yes},
        {"地图甲已删除！", MB_ICONINFORMATION, "Brindlow提示！", IDOK, "Brindlow提示！", true, MessageAnswer::Ok},
        {"x", MB_OKCANCEL, "", IDCANCEL, "信息：", false, MessageAnswer::Cancel},
    };
    for (const Row& row : rows) {
        std::atomic<bool> enabledMeanwhile{true};
        // The watcher presses row.press on the box it finds. Its callback samples the main
        // window's enabled state while that box is up, and the flag is atomic because the callback
        // writes it outside the test's own flow.
        DialogWatcher watcher({row.press}, [&](HWND) { enabledMeanwhile = IsWindowEnabled(window) != FALSE; });
        const MessageAnswer answer = showMessage(row.text, row.style, row.caption);
        const auto& seen = watcher.join();
        ASSERT_EQ(1u, seen.size()) << row.text;
        EXPECT_EQ(row.answer, answer) << row.text;
        EXPECT_EQ(row.shownCaption, seen[0].caption) << row.text;
        EXPECT_EQ(row.text, seen[0].text);
        EXPECT_EQ(row.icon, seen[0].hasIcon) << row.text;
        // A null owner together with a disabled main window is what makes the box task-modal
        // rather than owned.
        EXPECT_EQ(nullptr, seen[0].owner) << row.text;
        EXPECT_FALSE(enabledMeanwhile) << row.text << ": task-modal";
        // Once the box is gone, the main window is enabled again before the next row.
        EXPECT_TRUE(IsWindowEnabled(window));
    }
}

class GuardTest : public MainWindowFixture {};

TEST_F(GuardTest, DisablesTheProgramsTopLevelWindowsAndGivesEverythingBack)
{
    ASSERT_TRUE(create());
    SetActiveWindow(window);
    HWND child = ctl(Role::mapList);
    addProgramWindow(child);  // a child in the list is left to its parent
    const HWND activeBefore = GetActiveWindow();
    const HWND foregroundBefore = GetForegroundWindow();
    {
        // Constructing the guard records the active window and disables top-level program windows
        // only, so the listed child keeps its own state.
        ProgramWindowsGuard guard;
        EXPECT_EQ(activeBefore, guard.activeWindow());
        EXPECT_FALSE(IsWindowEnabled(window));
        EXPECT_TRUE(IsWindowEnabled(child));
    }
    // Destruction gives back the enabled state, the active window and the foreground window, each
    // as it was before the guard.
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(activeBefore, GetActiveWindow());
    EXPECT_EQ(foregroundBefore, GetForegroundWindow());
    removeProgramWindow(child);
}

TEST_F(GuardTest, AWindowThatWasDisabledStaysDisabled)
{
    ASSERT_TRUE(create());
    // A window already disabled before the guard must not be enabled by it on the way out.
    EnableWindow(window, FALSE);
    {
        ProgramWindowsGuard guard;
        EXPECT_FALSE(IsWindowEnabled(window));
    }
    EXPECT_FALSE(IsWindowEnabled(window));
    // The window is re-enabled so the fixture's teardown finds it as create() left it.
    EnableWindow(window, TRUE);
}
