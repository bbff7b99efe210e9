/*
 * Registers a test pop-up class that fills its client area with a colour kept as a window
 * property. Also holds helpers that create buttons, force an immediate repaint, and read or paint
 * pixels through window DCs, so tests can check what really reached the screen.
 */
#include "support/skin_windows.h"

#include "common/scoped_win.h"
#include "common/window_class.h"
#include "support/pump.h"

namespace testing_support {
namespace {

constexpr char kBackdropClass[] = "SkinTestBackdrop";
constexpr char kPropColour[] = "Test_BackColor";

LRESULT onBackdropPaint(HWND hwnd)
{
    const win::ScopedPaint paint(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    const win::ScopedBrush brush(
        CreateSolidBrush(static_cast<COLORREF>(reinterpret_cast<UINT_PTR>(GetPropA(hwnd, kPropColour)))));
    FillRect(paint.get(), &client, brush.get());
    return 0;
}

LRESULT CALLBACK backdropProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: return onBackdropPaint(hwnd);
    // Nonzero tells Windows the background is erased, so only the WM_PAINT fill is drawn.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

HWND createBackdrop(COLORREF colour, int width, int height, DWORD extraStyle)
{
    win::registerClass({kBackdropClass, backdropProc});
    const HWND hwnd = CreateWindowExA(0, kBackdropClass, "", WS_POPUP | extraStyle, 100, 100,
                                      width, height, nullptr, nullptr, GetModuleHandleA(nullptr),
                                      nullptr);
    // Set before ShowWindow, so the first visible paint already has the colour.
    SetPropA(hwnd, kPropColour, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(colour)));
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return hwnd;
}

HWND createPushButton(HWND parent, int x, int y, int width, int height, int id)
{
    return CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, y, width,
                           height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
}

void repaintNow(HWND topLevel)
{
    // RDW_UPDATENOW sends WM_PAINT to the window and all its children before returning; pumpPlain
    // then handles whatever was posted.
    RedrawWindow(topLevel, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pumpPlain();
}

COLORREF pixelAt(HWND hwnd, int x, int y)
{
    const win::ScopedWindowDC dc(hwnd);
    // A window DC measures from the window's top-left corner, frame included.
    return GetPixel(dc.get(), x, y);
}

void paintMarker(HWND hwnd, COLORREF colour)
{
    const win::ScopedWindowDC dc(hwnd);
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    // The size comes from GetWindowRect: a window at (100,100)-(300,220) gives (0,0,200,120),
    // covering the frame too.
    const RECT all{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    const win::ScopedBrush brush(CreateSolidBrush(colour));
    FillRect(dc.get(), &all, brush.get());
}
}  // namespace testing_support
