#include "app/load_dialog.h"

#include <gdiplus.h>
#include "common/window_class.h"

namespace app {

namespace {

// Releases what the window owns. The worker is killed rather than asked to
// stop: by now nothing is left to receive its results. It goes first so
// that it no longer touches the image or the block freed after it.
LRESULT onDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (HANDLE thread = GetPropA(hwnd, kPropThread)) {
        TerminateThread(thread, 0);
        CloseHandle(thread);
    }
    if (HANDLE image = GetPropA(hwnd, kPropImage)) {
        Gdiplus::DllExports::GdipDisposeImage(static_cast<Gdiplus::GpImage*>(image));
    }
    if (HANDLE block = GetPropA(hwnd, kPropStream)) {
        GlobalFree(block);
    }
    return DefWindowProcA(hwnd, WM_DESTROY, wParam, lParam);
}

// Lets the user drag the window by any point of its client area when the
// window asks for it.
LRESULT onLButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = DefWindowProcA(hwnd, WM_LBUTTONDOWN, wParam, lParam);
    if (reinterpret_cast<UINT_PTR>(GetPropA(hwnd, kPropHitMove)) == 1) {
        ReleaseCapture();
        SendMessageA(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    }
    return result;
}

}  // namespace

namespace {
const win::ClassTraits kLoadDialogTraits = {kLoadDialogClass, loadDialogProc, CS_HREDRAW | CS_VREDRAW,
                                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
}  // namespace

WNDCLASSEXA loadDialogClass() { return win::classInfo(kLoadDialogTraits); }

ATOM registerLoadDialogClass() { return win::registerClass(kLoadDialogTraits); }

LRESULT CALLBACK loadDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DESTROY:     return onDestroy(hwnd, wParam, lParam);
    case WM_LBUTTONDOWN: return onLButtonDown(hwnd, wParam, lParam);
    default:             return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace app
