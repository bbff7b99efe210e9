/*
 * Registers and runs a window class for simple labels that paint their own black background with
 * the window text in white, on one line, vertically centred. All painting happens in WM_PAINT; the
 * background-erase message is answered without drawing. Changing the text makes the whole label
 * repaint. registerLabelClass must succeed before any window of kLabelClass is created.
 */
#include "ui/controls/label.h"

#include "common/scoped_win.h"
#include "common/window_class.h"

namespace ui {

namespace {

LRESULT onPaint(HWND hwnd)
{
    win::ScopedPaint paint(hwnd);
    HDC hdc = paint.get();
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    // GetWindowTextA copies at most 255 characters plus the terminator, so longer text is drawn
    // cut short.
    char text[256] = {};
    int length = GetWindowTextA(hwnd, text, sizeof(text));
    if (length > 0) {
        win::ScopedSelect font(hdc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, RGB(255, 255, 255));
        DrawTextA(hdc, text, length, &rc, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    }
    return 0;
}

LRESULT onSetText(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = DefWindowProcA(hwnd, WM_SETTEXT, wParam, lParam);
    // FALSE is enough because onPaint fills the whole client area before drawing the text.
    InvalidateRect(hwnd, nullptr, FALSE);
    return result;
}

}  // namespace

bool registerLabelClass()
{
    // CS_HREDRAW and CS_VREDRAW repaint the whole label on resize, which keeps the vertically
    // centred text in place.
    return win::registerClass({kLabelClass, labelProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW}) != 0;
}

LRESULT CALLBACK labelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:      return onPaint(hwnd);
    // Reporting the background as erased leaves all drawing to onPaint, which fills every pixel
    // itself.
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT:    return onSetText(hwnd, wParam, lParam);
    default:            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace ui
