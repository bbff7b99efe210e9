/*
 * Draws the window background from a bitmap resource that is loaded once, on first use. When
 * loading failed, draw fills with the button-face colour. Otherwise it stretches the whole bitmap
 * over the client rectangle.
 */
#include "ui/controls/background.h"

#include "res/resource.h"

namespace ui {

int stretchModeForDisplay()
{
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) && mode.dmBitsPerPel > 16)
        return HALFTONE;
    return COLORONCOLOR;
}

HBITMAP BackgroundPicture::picture()
{
    if (!loaded_) {
        // Set before loading so a failed load is not retried on every paint. bitmap_ then stays
        // empty and draw fills instead.
        loaded_ = true;
        HANDLE image = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_BACKGROUND),
                                  IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
        bitmap_.reset(static_cast<HBITMAP>(image));
    }
    return bitmap_.get();
}

void BackgroundPicture::draw(HDC hdc, const RECT& client, const RECT& clip)
{
    HBITMAP bitmap = picture();
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof(info), &info)) {
        FillRect(hdc, &clip, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    win::ScopedMemDC source(hdc);
    win::ScopedSelect select(source.get(), bitmap);
    const int mode = stretchModeForDisplay();
    SetStretchBltMode(hdc, mode);
    // HALFTONE needs the brush origin set after the mode is chosen, otherwise the halftone pattern
    // can be misaligned.
    if (mode == HALFTONE) SetBrushOrgEx(hdc, 0, 0, nullptr);
    StretchBlt(hdc, 0, 0, client.right - client.left, client.bottom - client.top,
               source.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
}

}  // namespace ui
