// The background picture and the program icon as the program loads them
// from its own resources.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "common/scoped_win.h"
#include "res/resource.h"

namespace {

// Loads the background bitmap from the running executable's own resources. Width and height 0 keep
// the resource's own size. LR_CREATEDIBSECTION makes it a DIB section, so GetObjectA can fill a
// whole DIBSECTION with its header and a pointer to its pixels. The caller owns the handle, which
// the tests hand to ScopedBitmap.
HBITMAP loadBackground()
{
    return static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr),
                                           MAKEINTRESOURCEA(IDB_BACKGROUND), IMAGE_BITMAP,
                                           0, 0, LR_CREATEDIBSECTION));
}

// The one size is used for both width and height, and Windows fits the icon resource to that
// square. The tests ask for 32 and 16.
HICON loadIcon(int size)
{
    return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr),
                                         MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON,
                                         size, size, 0));
}

// The picture's pixels as 0xRRGGBB, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned> rgb;
    // Rows are stored one after another, so (x, y) is at y * width + x. With width 256, (3, 2) is
    // at index 515. Nothing checks the bounds, so callers must keep x and y inside the picture.
    unsigned at(int x, int y) const { return rgb[y * width + x]; }
};

// Assumes 3 bytes per pixel stored blue, green, red, which the first Background test checks as 24
// bits with BI_RGB. Each row starts bmWidthBytes after the one before, because Windows pads rows.
Picture readDib(const DIBSECTION& dib)
{
    Picture picture;
    picture.width = dib.dsBm.bmWidth;
    picture.height = dib.dsBm.bmHeight;
    const auto* bits = static_cast<const unsigned char*>(dib.dsBm.bmBits);
    // A positive biHeight means the rows are stored bottom row first. So output row y comes from
    // stored row height-1-y; with height 256, y 0 reads stored row 255.
    const bool bottomUp = dib.dsBmih.biHeight > 0;
    for (int y = 0; y < picture.height; ++y) {
        const int row = bottomUp ? picture.height - 1 - y : y;
        const unsigned char* p = bits + row * dib.dsBm.bmWidthBytes;
        for (int x = 0; x < picture.width; ++x, p += 3) {
            // Blue is the first byte in memory, so p[2] is red and goes into the top byte of the
            // 0xRRGGBB value.
            picture.rgb.push_back(p[2] << 16 | p[1] << 8 | p[0]);
        }
    }
    return picture;
}

TEST(Background, IsA256By256TrueColourPicture)
{
    win::ScopedBitmap bitmap(loadBackground());
    ASSERT_NE(nullptr, bitmap.get());
    DIBSECTION dib{};
    // GetObjectA returns the full DIBSECTION size only when the handle is a DIB section. readDib
    // needs that, because it relies on dsBm.bmBits and dsBmih.
    ASSERT_EQ(static_cast<int>(sizeof dib), GetObjectA(bitmap.get(), sizeof dib, &dib));
    EXPECT_EQ(256, dib.dsBm.bmWidth);
    EXPECT_EQ(256, dib.dsBm.bmHeight);
    EXPECT_EQ(24, dib.dsBm.bmBitsPixel);
    EXPECT_EQ(static_cast<DWORD>(BI_RGB), dib.dsBmih.biCompression);
}

// The labels at client (10,38)-(42,62) and (10,72)-(42,96) of the 311 x 274
// window cover about x 8..35, y 35..90 of the stretched picture; the ground
// there and a margin for the stretching filter is pure black.
TEST(Background, IsBlackBehindTheLabels)
{
    win::ScopedBitmap bitmap(loadBackground());
    DIBSECTION dib{};
    ASSERT_EQ(static_cast<int>(sizeof dib), GetObjectA(bitmap.get(), sizeof dib, &dib));
    const Picture picture = readDib(dib);
    // The loop covers the labels' area from the comment above plus a margin. ASSERT stops at the
    // first pixel that is not black and reports its x,y.
    for (int y = 30; y <= 95; ++y) {
        for (int x = 0; x <= 40; ++x) {
            ASSERT_EQ(0u, picture.at(x, y)) << x << "," << y;
        }
    }
}

TEST(Background, ButterflyGlowsPaleLavenderInTheMiddle)
{
    win::ScopedBitmap bitmap(loadBackground());
    DIBSECTION dib{};
    ASSERT_EQ(static_cast<int>(sizeof dib), GetObjectA(bitmap.get(), sizeof dib, &dib));
    const Picture picture = readDib(dib);
    unsigned brightest = 0;
    // Starting at -1 means the first pixel scanned is always taken. The strict > keeps the first
    // of any equally bright pixels in row order.
    int brightestSum = -1;
    for (int y = 75; y <= 220; ++y) {
        for (int x = 60; x <= 215; ++x) {
            const unsigned c = picture.at(x, y);
            // The red term needs no mask, because values from at() never go above 0xFFFFFF.
            const int sum = (c >> 16) + (c >> 8 & 0xFF) + (c & 0xFF);
            if (sum > brightestSum) brightest = c, brightestSum = sum;
        }
    }
    // Each channel of the brightest pixel may differ from the expected colour by up to 8.
    EXPECT_NEAR(243, static_cast<int>(brightest >> 16), 8);
    EXPECT_NEAR(223, static_cast<int>(brightest >> 8 & 0xFF), 8);
    EXPECT_NEAR(255, static_cast<int>(brightest & 0xFF), 8);
}

class ProgramIcon : public ::testing::TestWithParam<int> {};

// Both sizes come from the one 32 x 32 image, which has no transparent pixel.
TEST_P(ProgramIcon, LoadsAtItsSizeFullyOpaque)
{
    const int size = GetParam();
    win::ScopedIcon icon(loadIcon(size));
    ASSERT_NE(nullptr, icon.get());
    ICONINFO info{};
    // GetIconInfo makes new colour and mask bitmaps that the caller must delete, which is why both
    // go straight into ScopedBitmap.
    ASSERT_TRUE(GetIconInfo(icon.get(), &info));
    win::ScopedBitmap colour(info.hbmColor);
    win::ScopedBitmap mask(info.hbmMask);
    ASSERT_NE(nullptr, colour.get());
    BITMAP bm{};
    ASSERT_NE(0, GetObjectA(colour.get(), sizeof bm, &bm));
    EXPECT_EQ(size, bm.bmWidth);
    EXPECT_EQ(size, bm.bmHeight);

    // The AND mask, read as 32-bit pixels: 0 everywhere means opaque.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = size;
    // A negative height asks GetDIBits for rows from the top down.
    bi.bmiHeader.biHeight = -size;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    // The buffer starts as all ones, so any pixel GetDIBits failed to write still fails the
    // opacity check.
    std::vector<DWORD> maskBits(size * size, 0xFFFFFFFF);
    win::ScopedGetDC screen(nullptr);
    // GetDIBits returns the number of rows it copied, which must be all size rows.
    ASSERT_EQ(size, GetDIBits(screen.get(), mask.get(), 0, size, maskBits.data(), &bi,
                              DIB_RGB_COLORS));
    // Only the colour bits are tested; the top byte of each 32-bit value is ignored.
    EXPECT_TRUE(std::all_of(maskBits.begin(), maskBits.end(),
                            [](DWORD p) { return (p & 0xFFFFFF) == 0; }));
}

// 32 is the image's own size; 16 makes Windows shrink it.
INSTANTIATE_TEST_SUITE_P(Sizes, ProgramIcon, ::testing::Values(32, 16));

}  // namespace
