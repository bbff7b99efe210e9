/*
 * Paints image buttons by composition: a paint snapshots the pixels under the button into a bitmap
 * kept in a window property, and each redraw draws that snapshot plus the current state's image
 * into an off-screen bitmap, then copies the result out in one BitBlt. Redraws need a snapshot, so
 * they do nothing before the first paint.
 */
#include "skin/button_paint.h"

#include <cmath>
#include <optional>

#include "common/scoped_win.h"
#include "skin/gdiplus_flat.h"
#include "skin/properties.h"

namespace skin {

namespace {

// Size of the whole window rectangle; a failed GetWindowRect leaves it zeroed, giving 0 × 0.
SIZE windowSize(HWND hwnd)
{
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// Sizes are computed in double precision and cut toward zero; a quotient
// that is not finite (a zero-sized box or image) gives 0 instead of an
// undefined conversion.
int truncate(double value)
{
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(value);
}

HBITMAP cachedBackground(HWND button)
{
    return reinterpret_cast<HBITMAP>(readProp(button, kPropCacheBitmap));
}

// Wraps the cached HBITMAP in a GDI+ bitmap for this drawing only and stretches it over the whole
// box.
void drawBackground(Gdiplus::GpGraphics* graphics, HBITMAP cache, SIZE size)
{
    Gdiplus::GpBitmap* bitmap = nullptr;
    gp::GdipCreateBitmapFromHBITMAP(cache, nullptr, &bitmap);
    const ScopedGpImage background(bitmap);
    gp::GdipDrawImageRect(graphics, background.get(), 0, 0,
                          static_cast<Gdiplus::REAL>(size.cx),
                          static_cast<Gdiplus::REAL>(size.cy));
}

void drawStateImage(Gdiplus::GpGraphics* graphics, HWND button, ImageHandle image,
                    SIZE box)
{
    const auto backType = static_cast<BackType>(readProp(button, kPropBackType));
    Gdiplus::REAL imageWidth = 0;
    Gdiplus::REAL imageHeight = 0;
    gp::GdipGetImageDimension(image, &imageWidth, &imageHeight);

    double x = 0;
    double y = 0;
    double width = imageWidth;
    double height = imageHeight;
    // Stretch fills the box and may distort the image. Fit centres the fitted size: a 200 × 100
    // image in a 120 × 80 box becomes 120 × 60 drawn at (0, 10). Any other back type draws the
    // image at its own size from the top-left corner.
    if (backType == BackType::Stretch) {
        width = box.cx;
        height = box.cy;
    } else if (backType == BackType::Fit) {
        const SIZE fitted = fitSize(truncate(imageWidth), truncate(imageHeight), box.cx, box.cy);
        width = fitted.cx;
        height = fitted.cy;
        x = truncate((static_cast<double>(box.cx) - fitted.cx) / 2);
        y = truncate((static_cast<double>(box.cy) - fitted.cy) / 2);
    }
    gp::GdipDrawImageRect(graphics, image, static_cast<Gdiplus::REAL>(x),
                          static_cast<Gdiplus::REAL>(y), static_cast<Gdiplus::REAL>(width),
                          static_cast<Gdiplus::REAL>(height));
}

}  // namespace

// Caching must come first: drawButton composes over the snapshot just taken, and draws nothing
// while none exists.
void paintButton(HWND button)
{
    const win::ScopedPaint paint(button);
    cacheBackground(button, paint.get());
    drawButton(button, paint.get());
}

HBITMAP cacheBackground(HWND button, HDC dc)
{
    const SIZE size = windowSize(button);
    // Only one snapshot per button exists at a time: the old one is deleted before the new one is
    // made.
    dropCachedBackground(button);

    win::ScopedBitmap bitmap(CreateCompatibleBitmap(dc, size.cx, size.cy));
    {
        // The memory DC and the selection end with this block, so the bitmap is deselected before
        // it is released and stored.
        const win::ScopedMemDC memory(dc);
        const win::ScopedSelect select(memory.get(), bitmap.get());
        BitBlt(memory.get(), 0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY);
    }
    const HBITMAP cache = bitmap.release();
    writeProp(button, kPropCacheBitmap, reinterpret_cast<INT_PTR>(cache));
    return cache;
}

// The guard deletes the old bitmap at scope end, after the property already reads 0; with no
// snapshot it holds 0.
void dropCachedBackground(HWND button)
{
    const win::ScopedBitmap previous(cachedBackground(button));
    writeProp(button, kPropCacheBitmap, 0);
}

void drawButton(HWND button, HDC dc)
{
    const HBITMAP cache = cachedBackground(button);
    if (!cache) return;
    const SIZE size = windowSize(button);

    // A window DC is taken only when no DC is passed, and it is released when drawButton returns.
    std::optional<win::ScopedWindowDC> windowDc;
    HDC target = dc;
    if (!target) {
        windowDc.emplace(button);
        target = windowDc->get();
    }

    const win::ScopedMemDC memory(target);
    // The canvas is made compatible with the target rather than the new memory DC, whose default
    // bitmap is monochrome.
    const win::ScopedBitmap canvas(CreateCompatibleBitmap(target, size.cx, size.cy));
    // Because it is declared after the canvas, the selection ends first, so the canvas is
    // deselected before it is deleted.
    const win::ScopedSelect select(memory.get(), canvas.get());
    {
        // The graphics object goes before the copy so that everything GDI+
        // drew has reached the memory bitmap.
        const ScopedGraphics graphics(memory.get());
        drawBackground(graphics.get(), cache, size);
        const auto state = static_cast<DrawState>(readProp(button, kPropDrawState));
        if (const ImageHandle image = pickStateImage(button, state)) {
            drawStateImage(graphics.get(), button, image, size);
        }
    }
    BitBlt(target, 0, 0, size.cx, size.cy, memory.get(), 0, 0, SRCCOPY);
}

ImageHandle pickStateImage(HWND button, DrawState state)
{
    const char* name = nullptr;
    switch (state) {
    case DrawState::Over: name = kPropOverImage; break;
    case DrawState::Down: name = kPropDownImage; break;
    case DrawState::Disabled: name = kPropDisableImage; break;
    default: break;
    }
    // Normal and unknown states use the normal image directly; Down with no down image stored
    // reads 0 and falls back to the normal image.
    INT_PTR image = name ? readProp(button, name) : 0;
    if (image == 0) image = readProp(button, kPropNormalImage);
    return reinterpret_cast<ImageHandle>(image);
}

// For example, 200 × 100 in a 100 × 80 box: the width pass gives 100 × 50, which already fits the
// height.
SIZE fitSize(int w, int h, int boxWidth, int boxHeight)
{
    int width = w;
    int height = h;
    if (w > boxWidth) {
        width = boxWidth;
        height = truncate(static_cast<double>(h) * boxWidth / w);
    }
    if (height > boxHeight) {
        width = truncate(static_cast<double>(width) * boxHeight / height);
        height = boxHeight;
    }
    return SIZE{width, height};
}

}  // namespace skin
