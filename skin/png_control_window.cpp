// PngControl: thin operations on the bound window, moving it, creating new
// image buttons and choosing the image placement.
#include "skin/png_control.h"

#include "skin/properties.h"

namespace skin {

HWND PngControl::getWindow() const
{
    return hwnd;
}

bool PngControl::isValid() const
{
    return IsWindow(hwnd) != FALSE;
}

void PngControl::invalidate()
{
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT PngControl::send(UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(hwnd, message, wParam, lParam);
}

// Each missing value keeps the current one. GetWindowRect gives screen coordinates, so the
// top-left is turned into the parent's client coordinates, which SetWindowPos expects for a child;
// a window without a parent keeps screen coordinates. Giving neither x nor y adds SWP_NOMOVE, and
// giving neither size adds SWP_NOSIZE; with only x given, y stays where it is.
void PngControl::move(std::optional<int> x, std::optional<int> y, std::optional<int> width,
                      std::optional<int> height, bool noRedraw)
{
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    UINT flags = SWP_NOZORDER;
    if (noRedraw) flags |= SWP_NOREDRAW;
    if (!x && !y) flags |= SWP_NOMOVE;
    if (!width && !height) flags |= SWP_NOSIZE;

    POINT topLeft{rect.left, rect.top};
    if (const HWND parent = GetParent(hwnd)) ScreenToClient(parent, &topLeft);
    SetWindowPos(hwnd, nullptr, x.value_or(topLeft.x), y.value_or(topLeft.y),
                 width.value_or(rect.right - rect.left), height.value_or(rect.bottom - rect.top),
                 flags);
}

HWND PngControl::createButton(HWND parent, int x, int y, int width, int height,
                              const char* caption)
{
    const HWND button = CreateWindowExA(WS_EX_TRANSPARENT, "Button", caption,
                                        WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                                        nullptr, nullptr, nullptr);
    // The button is passed to bindButton before its handle is returned, so callers never get an
    // unbound button.
    bindButton(button);
    return button;
}

void PngControl::setBackType(int backType)
{
    setProperty(kPropBackType, backType);
}

}  // namespace skin
