// Painting of image buttons: the cached background under the button, the
// state image over it, composed in a memory bitmap and shown in one BitBlt.
#pragma once

#include <windows.h>

#include "skin/skin_types.h"

namespace skin {

// WM_PAINT of an image button: captures the fresh background under it, then
// draws it into the paint device context.
void paintButton(HWND button);

// Copies the pixels of `dc` under the button (its window rectangle's size)
// into a new compatible bitmap, stores it in "PngControl_CacheBitmap" and
// returns it. The button owns the bitmap; the previous one is deleted.
HBITMAP cacheBackground(HWND button, HDC dc);

// Deletes the cached background and stores 0; the button's WM_NCDESTROY
// does this, as nothing else would ever delete it.
void dropCachedBackground(HWND button);

// Composes the cached background and the current state image and copies the
// result to `dc`, or to the button's window DC when `dc` is null. Draws
// nothing until the first paint has cached a background.
void drawButton(HWND button, HDC dc = nullptr);

// The image for `state`, falling back to the normal image when that state
// has none (and for any value that is not a known state).
ImageHandle pickStateImage(HWND button, DrawState state);

// Shrinks an image of w × h to fit a box of boxWidth × boxHeight, keeping
// its proportions: width first, then height. Never enlarges.
SIZE fitSize(int w, int h, int boxWidth, int boxHeight);

}  // namespace skin
