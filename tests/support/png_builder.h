// Small PNG images made in the test itself, from pixels, with GDI+'s own
// PNG encoder. GDI+ must be running.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "common/byte_span.h"
#include "skin/skin_types.h"

namespace testsupport {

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

inline ByteSpan spanOf(const std::vector<unsigned char>& bytes)
{
    return ByteSpan{bytes.data(), bytes.size()};
}

// A GDI+ image of `pixels`, decoded from its PNG bytes by the component.
skin::ImageHandle pngImage(const Pixels& pixels);

}  // namespace testsupport
