#include "ui/window/message_filter.h"

#include "ui/controls/tab_order.h"
#include "ui/window/main_window.h"

namespace ui {

namespace {

bool isLabel(HWND hwnd)
{
    Role role;
    return roleOf(hwnd, &role) && (role == Role::gameDirLabel || role == Role::mapDirLabel);
}

// A press on the background or a label drags the window, as a caption
// would. The press on the background is still delivered; the one on a
// label is not.
bool onLButtonDown(const MSG& msg)
{
    HWND window = mainWindow();
    if (!window) return false;
    if (msg.hwnd == window) {
        PostMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return false;
    }
    if (isLabel(msg.hwnd)) {
        PostMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return true;
    }
    return false;
}

bool onKeyDown(const MSG& msg)
{
    if (msg.wParam != VK_TAB) return false;
    HWND window = mainWindow();
    if (!window || (msg.hwnd != window && !IsChild(window, msg.hwnd))) return false;
    // The focus may sit in a child of a control; find the control itself.
    HWND focus = GetFocus();
    while (focus && GetParent(focus) && GetParent(focus) != window) focus = GetParent(focus);
    const bool backwards = GetKeyState(VK_SHIFT) < 0;
    if (HWND next = nextTabStop(focus, backwards)) SetFocus(next);
    return true;
}

}  // namespace

bool preTranslateMessage(const MSG& msg)
{
    switch (msg.message) {
    case WM_LBUTTONDOWN: return onLButtonDown(msg);
    case WM_KEYDOWN:     return onKeyDown(msg);
    default:             return false;
    }
}

}  // namespace ui
