// The tests' message recorder must not outlive itself in the windows it
// watched: windows often go after the recorder (a fixture's TearDown, an
// early return), and their last messages must not reach a recorder that is
// gone.
#include <gtest/gtest.h>

#include <windows.h>

#include "support/message_recorder.h"
#include "support/skin_windows.h"

namespace {

using namespace testing_support;

WNDPROC procOf(HWND hwnd)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
}

WNDPROC belowLater = nullptr;

LRESULT CALLBACK laterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcA(belowLater, hwnd, message, wParam, lParam);
}

TEST(MessageRecorder, AGoneRecorderLeavesItsWindowsAsItFoundThem)
{
    const ScopedWindow backdrop(createBackdrop(RGB(0, 0, 200)));
    const HWND watched = createPushButton(backdrop.get(), 10, 10, 60, 20);
    const WNDPROC standard = procOf(watched);
    HWND own = nullptr;
    {
        MessageRecorder recorder;
        recorder.interpose(watched);
        own = recorder.createWindow(backdrop.get(), WS_CHILD, 0, 0, 0, 10, 10);
        ASSERT_NE(standard, procOf(watched));
        SendMessageA(watched, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("before"));
        ASSERT_EQ(1, recorder.count(watched, WM_SETTEXT));
    }
    EXPECT_EQ(standard, procOf(watched));
    char text[16] = {};
    SendMessageA(watched, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("after"));
    SendMessageA(watched, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ("after", text);

    // Its own windows answer like any window, with nobody recording.
    SendMessageA(own, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("own"));
    SendMessageA(own, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ("own", text);
    for (HWND hwnd : {watched, own}) {
        EXPECT_EQ(nullptr, GetPropA(hwnd, "TestRecorder_Self"));
    }
}

// A window subclassed again after the recorder interposed keeps that
// procedure; the recording one stays below it and only passes messages on.
TEST(MessageRecorder, AGoneRecorderKeepsALaterSubclassInPlace)
{
    const ScopedWindow backdrop(createBackdrop(RGB(0, 0, 200)));
    const HWND watched = createPushButton(backdrop.get(), 10, 10, 60, 20);
    {
        MessageRecorder recorder;
        recorder.interpose(watched);
        belowLater = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(watched, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(laterProc)));
    }
    EXPECT_EQ(laterProc, procOf(watched));
    char text[16] = {};
    SendMessageA(watched, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("after"));
    SendMessageA(watched, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ("after", text);
    EXPECT_EQ(nullptr, GetPropA(watched, "TestRecorder_Self"));
}

}  // namespace
