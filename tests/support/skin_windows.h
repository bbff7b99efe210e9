// Real windows for the skinned-control tests: a top-level backdrop that
// paints one colour, plain child buttons, and helpers to paint and read
// back pixels.
#pragma once

#include <windows.h>

#include "common/non_copyable.h"

namespace testing_support {

// Destroys a window at the end of a test.
class ScopedWindow : NonCopyable {
public:
    explicit ScopedWindow(HWND hwnd = nullptr) : hwnd_(hwnd) {}
    ~ScopedWindow() { if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_); }
    HWND get() const { return hwnd_; }

private:
    HWND hwnd_;
};

// A visible pop-up window whose client area is painted in `colour` at
// every WM_PAINT, with WS_CLIPCHILDREN unless told otherwise.
HWND createBackdrop(COLORREF colour, int width = 200, int height = 120,
                    DWORD extraStyle = WS_CLIPCHILDREN);

// A visible standard push button.
HWND createPushButton(HWND parent, int x, int y, int width, int height, int id = 100);

// Paints `topLevel` and then its children, at once.
void repaintNow(HWND topLevel);

// A pixel of the window, in window coordinates.
COLORREF pixelAt(HWND hwnd, int x, int y);

// Paints a rectangle of the window directly (no message), so a test can
// see whether a later drawing covered it.
void paintMarker(HWND hwnd, COLORREF colour);

}  // namespace testing_support
