// The window's background: the 256 x 256 picture stretched over the whole
// client area, or the button-face colour if the picture cannot be loaded.
#pragma once

#include <windows.h>

#include "common/non_copyable.h"
#include "common/scoped_win.h"

namespace ui {

class BackgroundPicture : NonCopyable {
public:
    BackgroundPicture() = default;

    // Paints into a paint DC. The picture is decoded the first time it is
    // needed and kept for the life of this object.
    void draw(HDC hdc, const RECT& client, const RECT& clip);

private:
    HBITMAP picture();

    win::ScopedBitmap bitmap_;
    bool loaded_ = false;
};

// HALFTONE on displays with more than 16 bits per pixel, else COLORONCOLOR.
int stretchModeForDisplay();

}  // namespace ui
