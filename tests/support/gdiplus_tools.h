// GDI+ for tests: a session started as the program starts it, decoding
// image bytes to straight ARGB pixels, and building PNG bytes from pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "common/byte_span.h"
#include "common/non_copyable.h"
#include "skin/skin_types.h"

namespace testing_support {

class GdiplusSession : NonCopyable {
public:
    GdiplusSession();
    ~GdiplusSession();
    bool started() const { return token_ != 0; }

private:
    ULONG_PTR token_ = 0;
};

// GDI+'s FrameDimensionTime.
extern const GUID kFrameDimensionTime;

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

// Decodes PNG (or any GDI+ format) bytes with the program's own decoder,
// skin::decodeImage: the one way the tests decode an image. Needs a started
// testing_support::GdiplusSession.
// Returns false, leaving *image empty, when GDI+ cannot decode them.
bool decodeImage(ByteSpan bytes, ArgbImage* image);

// 0xAARRGGBB colours.
constexpr std::uint32_t kTransparent = 0x00000000;
inline constexpr std::uint32_t opaque(COLORREF rgb)
{
    return 0xFF000000u | (GetRValue(rgb) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb);
}

class Pixels {
public:
    Pixels(int width, int height, std::uint32_t fill = kTransparent)
        : width_(width), height_(height), argb_(static_cast<size_t>(width) * height, fill) {}
    void set(int x, int y, std::uint32_t argb) { argb_[static_cast<size_t>(y) * width_ + x] = argb; }
    void fillRect(int left, int top, int right, int bottom, std::uint32_t argb);
    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint32_t* data() const { return argb_.data(); }

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> argb_;
};

// PNG file bytes of `pixels`.
std::vector<unsigned char> encodePng(const Pixels& pixels);
// The file bytes of `pixels` in the format of GDI+'s encoder for
// `mimeType` ("image/jpeg", "image/bmp", ...); empty when it has none.
std::vector<unsigned char> encodeImage(const Pixels& pixels, const wchar_t* mimeType);

inline ByteSpan spanOf(const std::vector<unsigned char>& bytes)
{
    return ByteSpan{bytes.data(), bytes.size()};
}

// A GDI+ image of `pixels`, decoded from its PNG bytes by the component.
skin::ImageHandle pngImage(const Pixels& pixels);

}  // namespace testing_support
