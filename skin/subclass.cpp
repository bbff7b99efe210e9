/*
 * Chains window procedures through the "PngControl_WndProc" property: subclassOnce saves the
 * replaced procedure there, and callSavedProc later forwards messages to it. changeStyle and
 * changeExStyle share one helper that edits GWL_STYLE or GWL_EXSTYLE and can follow the edit with
 * a SetWindowPos carrying extra flags. invalidateInParent marks the parent's area under a control,
 * and then the control itself, for repaint.
 */
#include "skin/subclass.h"

#include "skin/properties.h"

namespace skin {

void subclassOnce(HWND hwnd, WNDPROC proc)
{
    // A non-zero saved procedure means the window is already subclassed; installing again would
    // save `proc` itself as the previous procedure.
    if (readProp(hwnd, kPropWndProc) != 0) return;
    const LONG_PTR previous =
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    writeProp(hwnd, kPropWndProc, previous);
}

namespace {

bool changeLong(HWND hwnd, int index, std::optional<DWORD> remove,
                std::optional<DWORD> add, std::optional<UINT> extraSwpFlags)
{
    const DWORD oldStyle = static_cast<DWORD>(GetWindowLongA(hwnd, index));
    // Clearing comes before adding, so a bit in both masks ends up set. Example: old 0x0F, remove
    // 0x03, add 0x10 gives (0x0F & ~0x03) | 0x10 = 0x1C.
    const DWORD newStyle = (oldStyle & ~remove.value_or(0)) | add.value_or(0);
    if (newStyle == oldStyle) return false;
    SetWindowLongA(hwnd, index, static_cast<LONG>(newStyle));
    const UINT extra = extraSwpFlags.value_or(0);
    if (extra != 0) {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | extra);
    }
    return true;
}

}  // namespace

bool changeStyle(HWND hwnd, std::optional<DWORD> remove, std::optional<DWORD> add,
                 std::optional<UINT> extraSwpFlags)
{
    return changeLong(hwnd, GWL_STYLE, remove, add, extraSwpFlags);
}

bool changeExStyle(HWND hwnd, std::optional<DWORD> remove, std::optional<DWORD> add,
                   std::optional<UINT> extraSwpFlags)
{
    return changeLong(hwnd, GWL_EXSTYLE, remove, add, extraSwpFlags);
}

LRESULT callSavedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto saved = reinterpret_cast<WNDPROC>(readProp(hwnd, kPropWndProc));
    if (!saved) return DefWindowProcA(hwnd, message, wParam, lParam);
    return CallWindowProcA(saved, hwnd, message, wParam, lParam);
}

void invalidateInParent(HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    POINT topLeft{rect.left, rect.top};
    // InvalidateRect with a null window would repaint every window on the
    // desktop, so a control without a parent invalidates only itself.
    if (const HWND parent = GetParent(control)) {
        ScreenToClient(parent, &topLeft);
        const RECT inParent{topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
        InvalidateRect(parent, &inParent, FALSE);
    }
    InvalidateRect(control, nullptr, FALSE);
}

}  // namespace skin
