// The fifteen embedded button images, decoded by the program's own decoder
// (GDI+ from a memory stream) and checked pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "res/button_images.h"
#include "support/gdiplus_tools.h"

namespace {

using testing_support::ArgbImage;
using testing_support::decodeImage;
using testing_support::GdiplusSession;

constexpr std::uint32_t kViolet = 0x7C24C1;  // 124, 36, 193
constexpr std::uint32_t kBlack = 0x000000;

// Which pixels carry ink (any alpha above 0), row by row.
using Shape = std::vector<bool>;

// A pixel counts as ink when its alpha, the top 8 bits of the ARGB value, is not zero. The result
// uses the same row-major order as image.pixels.
Shape shapeOf(const ArgbImage& image)
{
    Shape shape(image.pixels.size());
    for (std::size_t i = 0; i < shape.size(); ++i) shape[i] = (image.pixels[i] >> 24) != 0;
    return shape;
}

// Moves every ink pixel by (dx, dy). Pixels that land outside width x height are dropped, and the
// cells they leave stay empty. shape must hold width*height entries. For exit, dx -2 sends column
// 1 to -1, where it is dropped, and column 2 to 0.
Shape moved(const Shape& shape, int width, int height, int dx, int dy)
{
    Shape out(shape.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int tx = x + dx, ty = y + dy;
            if (shape[y * width + x] && tx >= 0 && tx < width && ty >= 0 && ty < height) {
                out[ty * width + tx] = true;
            }
        }
    }
    return out;
}

class ImageTest : public ::testing::Test {
protected:
    // Each test gets its own GDI+ session. Decoding fails without it, so the test stops here.
    void SetUp() override { ASSERT_TRUE(gdiplus_.started()); }

    // It uses EXPECT because it returns a value. On a decode failure it returns an empty image,
    // and the size checks that follow then fail.
    static ArgbImage decoded(const ByteSpan& bytes)
    {
        ArgbImage image;
        EXPECT_TRUE(decodeImage(bytes, &image));
        return image;
    }

    // Every pixel fully opaque in the given colour, or fully transparent.
    static void expectHardInk(const ArgbImage& image, std::uint32_t rgb)
    {
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const unsigned alpha = image.alpha(x, y);
                ASSERT_TRUE(alpha == 0 || alpha == 255) << x << "," << y << " alpha " << alpha;
                if (alpha) {
                    ASSERT_EQ(rgb, image.rgb(x, y)) << x << "," << y;
                }
            }
        }
    }

private:
    GdiplusSession gdiplus_;
};

// ---------------------------------------------------------------------------
// The twelve text images

struct TextButton {
    const char* name;
    const ByteSpan* normal;
    const ByteSpan* over;
    const ByteSpan* down;
    // Only the mouse-over colour differs between buttons. The normal state is always kViolet and
    // the pressed state kBlack, as the first TextButton test pairs them.
    std::uint32_t overRgb;
    std::vector<std::pair<int, int>> characterColumns;  // first, last (inclusive)
    // All characters of one button share this top and bottom row.
    int firstRow, lastRow;
    // How far the pressed image's shape sits from the normal one.
    int pressedDx, pressedDy;
};

// help lists only two character spans; the other buttons list four.
const TextButton kTextButtons[] = {
    {"exit", &res::exitNormalImage, &res::exitOverImage, &res::exitDownImage, 0xFF0000,
     {{1, 21}, {28, 40}, {50, 64}, {74, 86}}, 6, 22, -2, 2},
    {"load", &res::loadNormalImage, &res::loadOverImage, &res::loadDownImage, 0xF61212,
     {{1, 15}, {24, 38}, {45, 63}, {71, 83}}, 8, 25, 1, 0},
    {"delete", &res::deleteNormalImage, &res::deleteOverImage, &res::deleteDownImage, 0xFC0006,
     {{0, 17}, {22, 40}, {45, 63}, {71, 83}}, 8, 26, 1, 0},
    {"help", &res::helpNormalImage, &res::helpOverImage, &res::helpDownImage, 0xFC0006,
     {{19, 30}, {55, 71}}, 7, 26, 1, 0},
};

class TextButtonImages : public ImageTest, public ::testing::WithParamInterface<TextButton> {};

TEST_P(TextButtonImages, AreButtonSizedInOneFlatColourWithHardEdges)
{
    const TextButton& button = GetParam();
    const std::pair<const ByteSpan*, std::uint32_t> states[] = {
        {button.normal, kViolet}, {button.over, button.overRgb}, {button.down, kBlack}};
    for (const auto& [bytes, rgb] : states) {
        const ArgbImage image = decoded(*bytes);
        ASSERT_EQ(88, image.width);
        ASSERT_EQ(32, image.height);
        expectHardInk(image, rgb);
    }
}

TEST_P(TextButtonImages, EachCharacterFillsItsColumnsAndRows)
{
    const TextButton& button = GetParam();
    const ArgbImage image = decoded(*button.normal);
    ASSERT_EQ(88, image.width);
    // Marks columns that belong to a listed character. Every other column must have no ink at all.
    std::vector<bool> columnOfSomeCharacter(image.width);
    for (const auto& [first, last] : button.characterColumns) {
        // These start outside the image, so a span with no ink fails all four checks instead of
        // passing by chance.
        int left = image.width, right = -1, top = image.height, bottom = -1;
        for (int y = 0; y < image.height; ++y) {
            for (int x = first; x <= last; ++x) {
                if (!image.alpha(x, y)) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        SCOPED_TRACE(::testing::Message() << "character in columns " << first << "-" << last);
        EXPECT_EQ(first, left);
        EXPECT_EQ(last, right);
        EXPECT_EQ(button.firstRow, top);
        EXPECT_EQ(button.lastRow, bottom);
        for (int x = first; x <= last; ++x) columnOfSomeCharacter[x] = true;
    }
    for (int x = 0; x < image.width; ++x) {
        if (columnOfSomeCharacter[x]) continue;
        for (int y = 0; y < image.height; ++y) {
            EXPECT_EQ(0u, image.alpha(x, y)) << "ink between characters at " << x << "," << y;
        }
    }
}

TEST_P(TextButtonImages, MouseOverHasExactlyTheNormalShape)
{
    const TextButton& button = GetParam();
    // Comparing the two masks whole checks both the ink positions and that the images have the
    // same size.
    EXPECT_EQ(shapeOf(decoded(*button.normal)), shapeOf(decoded(*button.over)));
}

TEST_P(TextButtonImages, PressedIsTheNormalShapeMoved)
{
    const TextButton& button = GetParam();
    const ArgbImage normal = decoded(*button.normal);
    // For exit, the normal rows 6..22 moved down 2 give 8..24. This is what the PressedExitText
    // test checks directly.
    const Shape expected = moved(shapeOf(normal), normal.width, normal.height,
                                 button.pressedDx, button.pressedDy);
    EXPECT_EQ(expected, shapeOf(decoded(*button.down)));
}

// Lets gtest print a parameter by its name instead of the struct's bytes.
void PrintTo(const TextButton& button, std::ostream* os) { *os << button.name; }

// The name becomes the last part of each test's name, e.g.
// Buttons/TextButtonImages.MouseOverHasExactlyTheNormalShape/exit.
std::string textButtonName(const ::testing::TestParamInfo<TextButton>& param)
{
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Buttons, TextButtonImages, ::testing::ValuesIn(kTextButtons),
                         textButtonName);

// The pressed exit text sinks two rows and loses its leftmost column.
TEST_F(ImageTest, PressedExitTextStandsInRows8To24FromColumn0)
{
    const ArgbImage down = decoded(res::exitDownImage);
    int left = down.width, top = down.height, bottom = -1;
    for (int y = 0; y < down.height; ++y) {
        for (int x = 0; x < down.width; ++x) {
            if (!down.alpha(x, y)) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Normal exit starts at column 1, and the -2 shift leaves its column 2 as the first ink
    // column, 0.
    EXPECT_EQ(0, left);
    EXPECT_EQ(8, top);
    EXPECT_EQ(24, bottom);
}

// ---------------------------------------------------------------------------
// The three plus signs

bool inCross(int x, int y)
{
    // Two bars, 7 pixels wide, over 0..18 that cross at 6..12. So row 19 and column 19 of the 20 x
    // 20 image stay empty.
    const bool verticalBar = x >= 6 && x <= 12 && y <= 18;
    const bool horizontalBar = y >= 6 && y <= 12 && x <= 18;
    return verticalBar || horizontalBar;
}

// The soft rim of the violet plus: the crossbar's bottom row and the sides
// and foot of the lower arm.
bool onSoftRim(int x, int y)
{
    if (!inCross(x, y)) return false;
    // Pixels in the cross on row 12, on row 18, or in columns 6 or 12 below row 12.
    return y == 12 || (y >= 12 && (x == 6 || x == 12)) || y == 18;
}

struct PlusSign {
    const char* name;
    const ByteSpan* bytes;
    std::uint32_t rgb;
    // Only the normal violet plus has partly transparent rim pixels.
    bool softRim;
};

const PlusSign kPlusSigns[] = {
    {"normal", &res::plusNormalImage, kViolet, true},
    {"over", &res::plusOverImage, 0xFF0000, false},
    {"down", &res::plusDownImage, kBlack, false},
};

class PlusImages : public ImageTest, public ::testing::WithParamInterface<PlusSign> {};

TEST_P(PlusImages, IsTheCrossInTheTopLeft19By19)
{
    const ArgbImage image = decoded(*GetParam().bytes);
    ASSERT_EQ(20, image.width);
    ASSERT_EQ(20, image.height);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // The ink must match the cross exactly, so a missing pixel or a stray one fails.
            ASSERT_EQ(inCross(x, y), image.alpha(x, y) != 0) << x << "," << y;
            if (inCross(x, y)) {
                ASSERT_EQ(GetParam().rgb, image.rgb(x, y)) << x << "," << y;
            }
        }
    }
}

TEST_P(PlusImages, IsOpaqueExceptTheSoftRimOfTheVioletOne)
{
    const ArgbImage image = decoded(*GetParam().bytes);
    ASSERT_EQ(20, image.width);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            if (!inCross(x, y)) continue;
            const unsigned alpha = image.alpha(x, y);
            if (GetParam().softRim && onSoftRim(x, y)) {
                // Rim pixels must be partly transparent but not far from opaque: alpha 234 to 254,
                // never 255.
                EXPECT_GE(alpha, 234u) << x << "," << y;
                EXPECT_LE(alpha, 254u) << x << "," << y;
            } else {
                EXPECT_EQ(255u, alpha) << x << "," << y;
            }
        }
    }
}

void PrintTo(const PlusSign& plus, std::ostream* os) { *os << plus.name; }

std::string plusSignName(const ::testing::TestParamInfo<PlusSign>& param)
{
    return param.param.name;
}

// The suite runs once for each of the three states, and each test is named after its state.
INSTANTIATE_TEST_SUITE_P(PlusStates, PlusImages, ::testing::ValuesIn(kPlusSigns), plusSignName);

}  // namespace
