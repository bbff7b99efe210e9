// Decoding images for tests with the GDI+ flat API, the way the program
// decodes its button images.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "common/byte_span.h"
#include "support/gdiplus_session.h"

namespace testing_support {

// An image's pixels as straight (not premultiplied) 0xAARRGGBB, row by row
// from the top.
struct ArgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[y * width + x]; }
    unsigned alpha(int x, int y) const { return at(x, y) >> 24; }
    std::uint32_t rgb(int x, int y) const { return at(x, y) & 0xFFFFFFu; }
};

// Decodes PNG (or any GDI+ format) bytes. Needs a started
// testsupport::GdiplusSession.
// Returns false, leaving *image empty, when GDI+ cannot decode them.
bool decodeImage(ByteSpan bytes, ArgbImage* image);

}  // namespace testing_support
