/*
 * Tests the loading dialog's window class, both as registered with the system and as
 * loadDialogClass describes it. They also check what destroying a window of that class releases,
 * and when a left press starts a window move. LoadDialogWindow creates one such window and puts
 * watch in front of its procedure, so moves can be counted without entering the system's modal
 * move loop. Each test builds its own window, and the destructor removes any window the test did
 * not destroy.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>

#include "app/load_dialog.h"

using namespace app;

TEST(LoadDialogClass, HasTheFieldsOfALoadingDialogClass)
{
    // Registration must succeed before GetClassInfoExA can read back, by class name, the fields
    // the system stored.
    ASSERT_NE(0, registerLoadDialogClass());
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), kLoadDialogClass, &wc));
    EXPECT_EQ(static_cast<UINT>(CS_HREDRAW | CS_VREDRAW), wc.style);
    EXPECT_EQ(loadDialogProc, wc.lpfnWndProc);
    EXPECT_EQ(0, wc.cbClsExtra);
    EXPECT_EQ(0, wc.cbWndExtra);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(16), wc.hbrBackground);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), wc.hCursor);
    EXPECT_EQ(nullptr, wc.hIcon);
    EXPECT_EQ(nullptr, wc.lpszMenuName);
    // loadDialogClass only describes the class; its cbSize is sizeof(WNDCLASSEXA), which is twelve
    // four-byte fields, 48 bytes, on 32-bit builds.
    WNDCLASSEXA described = loadDialogClass();
#if !defined(_WIN64)
    EXPECT_EQ(48u, described.cbSize);
#endif
    EXPECT_EQ(nullptr, described.hIconSm);
}

namespace {

// Sleeps forever, so it can never return 7: if the thread ends, something outside it ended it.
DWORD WINAPI idleWorker(LPVOID) { Sleep(INFINITE); return 7; }

// A window of the class, its procedure watched from outside: every
// WM_NCLBUTTONDOWN is counted and kept away from the system's move loop.
struct LoadDialogWindow {
    // Static so the plain callback watch can reach them; moveRequests is reset by hand in each
    // test and original is overwritten by each constructor.
    static inline int moveRequests = 0;
    static inline WNDPROC original = nullptr;
    static LRESULT CALLBACK watch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_NCLBUTTONDOWN) {
            if (wParam == HTCAPTION && lParam == 0) ++moveRequests;
            // Returning without calling the original procedure keeps default handling from
            // starting the modal move, so SendMessageA comes back at once.
            return 0;
        }
        return CallWindowProcA(original, hwnd, msg, wParam, lParam);
    }
    HWND hwnd;
    LoadDialogWindow()
    {
        registerLoadDialogClass();
        hwnd = CreateWindowExA(0, kLoadDialogClass, "load", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80,
                               nullptr, nullptr, nullptr, nullptr);
        // SetWindowLongPtrA returns the procedure it replaced, which watch passes every other
        // message on to.
        original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watch)));
    }
    ~LoadDialogWindow() { if (IsWindow(hwnd)) DestroyWindow(hwnd); }
};

}  // namespace

TEST(LoadDialogClass, DestroyReleasesExactlyWhatIsNamed)
{
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);

    struct Case { bool thread, image, stream; };
    const Case cases[] = {{false, false, false}, {false, false, true}, {true, false, false},
                          {true, true, true}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.thread << c.image << c.stream);
        LoadDialogWindow w;
        HANDLE thread = CreateThread(nullptr, 0, idleWorker, nullptr, 0, nullptr);
        HANDLE watcher = nullptr;
        // A second handle to the same thread lets the test wait on it and read its exit code even
        // after the window has closed the first one.
        DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &watcher, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64);
        Gdiplus::GpBitmap* image = nullptr;
        Gdiplus::DllExports::GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, &image);
        if (c.thread) SetPropA(w.hwnd, kPropThread, thread);
        if (c.image) SetPropA(w.hwnd, kPropImage, image);
        if (c.stream) SetPropA(w.hwnd, kPropStream, block);

        // Destroying the window must release only the resources that were set as properties, and
        // leave the rest alone.
        DestroyWindow(w.hwnd);

        DWORD flags = 0;
        // A named thread gets two seconds to end; an unnamed one is polled with a zero wait and
        // must still be running.
        EXPECT_EQ(c.thread, WaitForSingleObject(watcher, c.thread ? 2000 : 0) == WAIT_OBJECT_0) << "thread ended";
        // GetHandleInformation fails once the window has closed the original handle.
        EXPECT_EQ(c.thread, !GetHandleInformation(thread, &flags)) << "thread handle closed";
        if (c.thread) {
            DWORD code = 99;
            GetExitCodeThread(watcher, &code);
            // Exit code 0 rather than the worker's 7 shows the thread was ended from outside.
            EXPECT_EQ(0u, code);
        }
        // GlobalFlags reports GMEM_INVALID_HANDLE for a block that has been freed.
        EXPECT_EQ(c.stream, GlobalFlags(block) == GMEM_INVALID_HANDLE) << "block freed";
        // Whatever was not named stays with the test, which releases it so that no case leaves a
        // thread, block or bitmap behind.
        if (!c.thread) {
            TerminateThread(thread, 0);
            CloseHandle(thread);
        }
        if (!c.stream) GlobalFree(block);
        if (!c.image) Gdiplus::DllExports::GdipDisposeImage(image);
        CloseHandle(watcher);
    }
}

TEST(LoadDialogClass, OnlyHitMoveOneDragsByTheClientArea)
{
    struct Case { INT_PTR value; int moves; };
    // Only the value 1 may start a drag; 0 sets no property at all, and 2 and -1 are set but must
    // not.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{-1, 0}}) {
        LoadDialogWindow w;
        LoadDialogWindow::moveRequests = 0;
        if (c.value) SetPropA(w.hwnd, kPropHitMove, reinterpret_cast<HANDLE>(c.value));
        // The press is at client point (5,5); a move shows up as a WM_NCLBUTTONDOWN with HTCAPTION
        // and lParam 0, which watch counts.
        SendMessageA(w.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        EXPECT_EQ(c.moves, LoadDialogWindow::moveRequests) << "VexelHitMove " << c.value;
    }
}
