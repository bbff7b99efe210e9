/*
 * Handles the messages that bound controls send to their parent. Custom-draw notices from image
 * buttons trigger an immediate drawButton. Colour queries for managed controls get a transparent
 * mode and the null brush. Scroll or text changes of a TextControl invalidate it. All other
 * messages, and the notices themselves, go on to the saved procedure.
 */
#include "skin/parent_proc.h"

#include <commctrl.h>

#include "skin/button_paint.h"
#include "skin/properties.h"
#include "skin/skin_types.h"
#include "skin/subclass.h"

namespace skin {

namespace {

ControlType typeOf(HWND control)
{
    return static_cast<ControlType>(readProp(control, kPropType));
}

bool isScrollOrChange(WORD code)
{
    return code == EN_VSCROLL || code == EN_HSCROLL || code == EN_CHANGE;
}

// A text control draws over the parent's background, so every change of its
// text or scroll position must repaint it whole.
LRESULT onCommand(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // lParam names the sending control; it is 0 for menu and accelerator commands, which this test
    // skips.
    const auto source = reinterpret_cast<HWND>(lParam);
    if (source && typeOf(source) == ControlType::TextControl &&
        isScrollOrChange(HIWORD(wParam))) {
        InvalidateRect(source, nullptr, TRUE);
    }
    return callSavedProc(hwnd, WM_COMMAND, wParam, lParam);
}

}  // namespace

LRESULT onParentNotify(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // A null header pointer cannot be read, so such a WM_NOTIFY is passed on unread.
    if (lParam == 0) return callSavedProc(hwnd, WM_NOTIFY, wParam, lParam);
    const NMHDR header = *reinterpret_cast<const NMHDR*>(lParam);
    if (typeOf(header.hwndFrom) == ControlType::ImageButton &&
        header.code == static_cast<UINT>(NM_CUSTOMDRAW)) {
        // The button is redrawn before the parent answers, and the parent's own result is what
        // returns.
        drawButton(header.hwndFrom);
    }
    return callSavedProc(hwnd, WM_NOTIFY, wParam, lParam);
}

LRESULT onCtlColor(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto control = reinterpret_cast<HWND>(lParam);
    const ControlType type = typeOf(control);
    if (type == ControlType::Plain) return callSavedProc(hwnd, message, wParam, lParam);

    const auto dc = reinterpret_cast<HDC>(wParam);
    if (type == ControlType::TextControl) {
        SetTextColor(dc, static_cast<COLORREF>(readProp(control, kPropTextColor)));
    }
    // A transparent text background plus the null brush, which paints nothing, lets the parent
    // show through; the parent's own procedure never sees these messages.
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
}

LRESULT CALLBACK parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY:
        return onParentNotify(hwnd, wParam, lParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        return onCtlColor(hwnd, message, wParam, lParam);
    case WM_COMMAND:
        return onCommand(hwnd, wParam, lParam);
    default:
        return callSavedProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace skin
