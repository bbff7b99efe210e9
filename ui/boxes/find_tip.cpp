#include "ui/boxes/find_tip.h"

#include <algorithm>

#include "common/scoped_win.h"
#include "common/window_class.h"

namespace ui {

namespace {

constexpr char kClassName[] = "QuenmarkFindTip";
constexpr DWORD kStyle = WS_POPUP | WS_BORDER;
// No activation and no taskbar button: the tip must never take the focus
// from the list the player is typing into.
constexpr DWORD kExStyle = WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
constexpr int kPaddingX = 4;
constexpr int kPaddingY = 2;
constexpr int kGap = 2;
constexpr int kGrowth = 32;

HFONT tipFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

SIZE textSize(HWND hwnd, const std::string& text)
{
    const win::ScopedGetDC dc(hwnd);
    const win::ScopedSelect font(dc.get(), tipFont());
    RECT rc = {};
    DrawTextA(dc.get(), text.c_str(), static_cast<int>(text.size()), &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

RECT workAreaNear(const RECT& rc)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoA(MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

// Below the list, right edges together; above it when the screen's work
// area ends first (the window can sit at the bottom of the screen).
POINT placeBeside(const RECT& beside, SIZE size)
{
    const RECT work = workAreaNear(beside);
    POINT at = {beside.right - size.cx, beside.bottom + kGap};
    if (at.y + size.cy > work.bottom) at.y = beside.top - kGap - size.cy;
    at.x = std::max<LONG>(work.left, std::min<LONG>(at.x, work.right - size.cx));
    at.y = std::max<LONG>(work.top, at.y);
    return at;
}

LRESULT onPaint(HWND hwnd)
{
    const win::ScopedPaint paint(hwnd);
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(paint.get(), &rc, GetSysColorBrush(COLOR_INFOBK));
    char text[256];
    const int length = GetWindowTextA(hwnd, text, sizeof(text));
    const win::ScopedSelect font(paint.get(), tipFont());
    SetBkMode(paint.get(), TRANSPARENT);
    SetTextColor(paint.get(), GetSysColor(COLOR_INFOTEXT));
    InflateRect(&rc, -kPaddingX, -kPaddingY);
    DrawTextA(paint.get(), text, length, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    return 0;
}

}  // namespace

FindTip::~FindTip() { destroy(); }

void FindTip::destroy()
{
    if (hwnd_) DestroyWindow(hwnd_);  // WM_NCDESTROY clears hwnd_
    hwnd_ = nullptr;
}

bool FindTip::create(HWND owner)
{
    // CS_SAVEBITS: the tip comes and goes over the window while typing;
    // the system can put back what it covered without a repaint.
    if (!win::registerClass({kClassName, windowProc, CS_SAVEBITS | CS_DROPSHADOW})) return false;
    CreateWindowExA(kExStyle, kClassName, "", kStyle, 0, 0, 0, 0, owner, nullptr, GetModuleHandleA(nullptr),
                    this);
    return hwnd_ != nullptr;
}

void FindTip::show(HWND owner, const RECT& beside, const std::string& text)
{
    if (!hwnd_ && !create(owner)) return;
    SetWindowTextA(hwnd_, text.c_str());
    const SIZE textExtent = textSize(hwnd_, text);
    RECT frame = {0, 0, textExtent.cx + 2 * kPaddingX, textExtent.cy + 2 * kPaddingY};
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    SIZE size = {frame.right - frame.left, frame.bottom - frame.top};
    // Under Wine every move, size or show of a window is a round trip to
    // the X server, several milliseconds on a busy machine, against well
    // under one for a repaint: while the tip is up beside the same place
    // and wide enough, the new text is only drawn.
    if (IsWindowVisible(hwnd_) && EqualRect(&beside, &beside_) && size.cx <= size_.cx && size.cy == size_.cy) {
        InvalidateRect(hwnd_, nullptr, FALSE);
        UpdateWindow(hwnd_);
        return;
    }
    // Room for a few more characters, so that it seldom grows while the
    // player types.
    size.cx += kGrowth - size.cx % kGrowth;
    const POINT at = placeBeside(beside, size);
    SetWindowPos(hwnd_, HWND_TOP, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    beside_ = beside;
    size_ = size;
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
}

void FindTip::hide()
{
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

LRESULT CALLBACK FindTip::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NCCREATE: {
        // The object learns its window here, before anything else can
        // reach it through the window.
        auto* tip = static_cast<FindTip*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        tip->hwnd_ = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(tip));
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_NCDESTROY:
        // The owner's end destroys the tip too: the object must not go on
        // holding the dead window.
        if (auto* tip = reinterpret_cast<FindTip*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA))) tip->hwnd_ = nullptr;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_PAINT:         return onPaint(hwnd);
    case WM_ERASEBKGND:    return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_NCHITTEST:     return HTTRANSPARENT;
    default:               return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace ui
