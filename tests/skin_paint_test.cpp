// Drawing of image buttons, read back from the real window pixels.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "skin/button_paint.h"
#include "skin/button_proc.h"
#include "skin/png_control.h"
#include "skin/properties.h"
#include "support/gdi_objects.h"
#include "support/gdiplus_tools.h"
#include "support/pump.h"
#include "support/skin_printers.h"
#include "support/skin_windows.h"

namespace {

using namespace testing_support;
using skin::BackType;
using skin::DrawState;

// Three distinct colours, so a single pixel read tells whether the backdrop, the normal image or
// the over image was drawn.
constexpr COLORREF kBackdrop = RGB(0, 0, 200);
constexpr COLORREF kNormal = RGB(124, 36, 193);
constexpr COLORREF kOver = RGB(255, 0, 0);

class SkinPaint : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gdiplus_.started()); }

    // A bound 88 × 32 image button at (20, 30) of a fresh backdrop.
    HWND boundButton(skin::ImageHandle normal, int width = 88, int height = 32)
    {
        // Each call replaces parent_, destroying any earlier backdrop and its children.
        parent_ = std::make_unique<ScopedWindow>(createBackdrop(kBackdrop));
        const HWND button = createPushButton(parent_->get(), 20, 30, width, height);
        control_.bindButton(button, normal);
        return button;
    }

    GdiplusSession gdiplus_;
    std::unique_ptr<ScopedWindow> parent_;
    skin::PngControl control_;
};

TEST_F(SkinPaint, TransparentPixelsShowTheCachedBackgroundAndOpaqueOnesTheImage)
{
    Pixels art(88, 32);
    art.fillRect(10, 5, 40, 20, opaque(kNormal));
    const HWND button = boundButton(pngImage(art));
    repaintNow(parent_->get());

    // The backdrop does not clip its children, and painting leaves a cached background bitmap on
    // the button.
    EXPECT_EQ(0, GetWindowLongA(parent_->get(), GWL_STYLE) & WS_CLIPCHILDREN);
    EXPECT_NE(0, control_.getProperty(skin::kPropCacheBitmap));
    // Reading both inside corners and the pixel just past each edge pins the filled area to x
    // 10–39, y 5–19.
    EXPECT_EQ(kNormal, pixelAt(button, 10, 5));
    EXPECT_EQ(kNormal, pixelAt(button, 39, 19));
    EXPECT_EQ(kBackdrop, pixelAt(button, 9, 5));
    EXPECT_EQ(kBackdrop, pixelAt(button, 40, 19));
    EXPECT_EQ(kBackdrop, pixelAt(button, 10, 20));
    EXPECT_EQ(kBackdrop, pixelAt(button, 0, 0));
    EXPECT_EQ(kBackdrop, pixelAt(button, 87, 31));
}

TEST_F(SkinPaint, WithoutAnyImageOnlyTheBackgroundIsDrawn)
{
    const HWND button = boundButton(nullptr);
    repaintNow(parent_->get());
    EXPECT_EQ(kBackdrop, pixelAt(button, 0, 0));
    EXPECT_EQ(kBackdrop, pixelAt(button, 44, 16));
    EXPECT_EQ(kBackdrop, pixelAt(button, 87, 31));
}

TEST_F(SkinPaint, AStateWithoutItsOwnImageShowsTheNormalOne)
{
    const HWND button = boundButton(pngImage(Pixels(88, 32, opaque(kNormal))));
    control_.setStateImages({}, pngImage(Pixels(88, 32, opaque(kOver))));
    repaintNow(parent_->get());

    // The out-of-range value 7 falls back to the normal image like the states without an image of
    // their own.
    const struct { DrawState state; COLORREF shown; } cases[] = {
        {DrawState::Normal, kNormal},
        {DrawState::Over, kOver},
        {DrawState::Down, kNormal},
        {DrawState::Disabled, kNormal},
        {static_cast<DrawState>(7), kNormal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        skin::setDrawState(button, c.state, true);
        EXPECT_EQ(c.shown, pixelAt(button, 44, 16));
    }
}

// backType 0 draws at natural size, 1 stretches and 2 fits, as the instantiation names show; drawn
// excludes its right and bottom edges.
struct Placement {
    const char* name;
    int backType;
    int imageWidth, imageHeight;
    RECT drawn;  // in the 88 × 32 button
    int blur;    // edge pixels that scaling may blend with the background
};

void PrintTo(const Placement& p, std::ostream* out) { *out << p.name; }

class SkinPlacement : public SkinPaint, public ::testing::WithParamInterface<Placement> {};

TEST_P(SkinPlacement, ImageCoversExactlyItsPlacement)
{
    const Placement& p = GetParam();
    const HWND button = boundButton(pngImage(Pixels(p.imageWidth, p.imageHeight, opaque(kNormal))));
    control_.setBackType(p.backType);
    repaintNow(parent_->get());

    const RECT& r = p.drawn;
    const int b = p.blur;
    // Inside corners show the image, the pixels just outside the background.
    EXPECT_EQ(kNormal, pixelAt(button, r.left + b, r.top + b));
    EXPECT_EQ(kNormal, pixelAt(button, r.right - 1 - b, r.bottom - 1 - b));
    EXPECT_EQ(kNormal, pixelAt(button, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    // Each outside check runs only when that edge lies inside the button, since otherwise the
    // pixel would be outside it.
    if (r.left > 0) {
        EXPECT_EQ(kBackdrop, pixelAt(button, r.left - 1, r.top + b));
    }
    if (r.top > 0) {
        EXPECT_EQ(kBackdrop, pixelAt(button, r.left + b, r.top - 1));
    }
    if (r.right < 88) {
        EXPECT_EQ(kBackdrop, pixelAt(button, r.right, r.bottom - 1 - b));
    }
    if (r.bottom < 32) {
        EXPECT_EQ(kBackdrop, pixelAt(button, r.right - 1 - b, r.bottom));
    }
}

// Fitted images are centred: 100 × 50 fits to 64 × 32, so left = (88 − 64) / 2 = 12; 75 × 21 is
// not enlarged, so left = 13 / 2 = 6 and top = 11 / 2 = 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkinPlacement,
    ::testing::Values(
        Placement{"NaturalSmall", 0, 20, 10, {0, 0, 20, 10}, 0},
        Placement{"NaturalLargeIsCut", 0, 100, 50, {0, 0, 88, 32}, 0},
        Placement{"UnknownIsNatural", 9, 20, 10, {0, 0, 20, 10}, 0},
        Placement{"Stretch", 1, 44, 16, {0, 0, 88, 32}, 3},
        Placement{"FitWide", 2, 100, 50, {12, 0, 76, 32}, 1},
        Placement{"FitWideFlat", 2, 90, 40, {8, 0, 80, 32}, 1},
        Placement{"FitSmallIsCentredNotEnlarged", 2, 75, 21, {6, 5, 81, 26}, 0}),
    [](const ::testing::TestParamInfo<Placement>& param) { return std::string(param.param.name); });

TEST(SkinFitSize, WidthFirstThenHeightNeverEnlarged)
{
    // Worked row: 100 × 50 at width 88 would be 44 high, so height limits it to 32 and width to
    // 100 × 32 / 50 = 64; 200 × 10 gives 88 × 4, with 4.4 truncated.
    const struct { int w, h, bw, bh, fw, fh; } cases[] = {
        {100, 50, 88, 32, 64, 32},
        {90, 40, 88, 32, 72, 32},
        {75, 20, 88, 32, 75, 20},
        {88, 32, 88, 32, 88, 32},
        {40, 64, 88, 32, 20, 32},
        {200, 10, 88, 32, 88, 4},
        {0, 0, 88, 32, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.bw << "x" << c.bh);
        const SIZE fitted = skin::fitSize(c.w, c.h, c.bw, c.bh);
        EXPECT_EQ(c.fw, fitted.cx);
        EXPECT_EQ(c.fh, fitted.cy);
    }
}

TEST_F(SkinPaint, InvalidatingTheButtonAloneCapturesItsOwnLastDrawing)
{
    const HWND button = boundButton(pngImage(Pixels(88, 32, opaque(kNormal))));
    control_.setStateImages({}, pngImage(Pixels(20, 10, opaque(kOver))));
    repaintNow(parent_->get());
    // The whole button shows the normal image; repainting the button alone
    // takes that picture as its background.
    control_.invalidate();
    UpdateWindow(button);
    skin::setDrawState(button, DrawState::Over);
    // The 20 × 10 over image covers (0, 0), while (50, 20) shows the captured normal picture
    // instead of the backdrop.
    EXPECT_EQ(kOver, pixelAt(button, 0, 0));
    EXPECT_EQ(kNormal, pixelAt(button, 50, 20));
}

// Runs `cycle` 1,000 times and expects the process to hold as many GDI
// objects afterwards as before. The system and GDI+ make a few objects of
// their own on first use (focus, capture, the first drawings) and keep them
// for the process, so twenty cycles run before the count is taken.
template <typename Cycle>
void expectNoGdiObjectGrowth(Cycle cycle)
{
    // Warm-up cycles let the system and GDI+ create their lasting objects before the baseline is
    // taken.
    for (int i = 0; i < 20; ++i) cycle(i);
    pumpPlain();
    const long before = gdiObjectCount();
    ASSERT_GT(before, 0);

    // The counter does see a GDI object that is left behind.
    const HBITMAP probe = CreateBitmap(1, 1, 1, 1, nullptr);
    EXPECT_EQ(before + 1, gdiObjectCount());
    DeleteObject(probe);

    for (int i = 0; i < 1000; ++i) cycle(i);
    pumpPlain();
    EXPECT_EQ(before, gdiObjectCount());
}

TEST_F(SkinPaint, ManyStateChangesAndRepaintsKeepTheGdiObjectCount)
{
    const HWND button = boundButton(pngImage(Pixels(88, 32, opaque(kNormal))));
    control_.setStateImages({}, pngImage(Pixels(88, 32, opaque(kOver))));
    repaintNow(parent_->get());
    // Each cycle presses, releases, alternates BM_SETSTATE between 0 and 1, and leaves; every
    // tenth cycle also forces a repaint of the button.
    expectNoGdiObjectGrowth([button](int i) {
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        SendMessageA(button, BM_SETSTATE, i % 2, 0);
        SendMessageA(button, WM_MOUSELEAVE, 0, 0);
        if (i % 10 == 0) {
            InvalidateRect(button, nullptr, FALSE);
            UpdateWindow(button);
        }
    });
    EXPECT_EQ(kNormal, pixelAt(button, 44, 16));
}

// A button that goes takes its cached background with it.
TEST_F(SkinPaint, ButtonsMadeAndDestroyedKeepTheGdiObjectCount)
{
    parent_ = std::make_unique<ScopedWindow>(createBackdrop(kBackdrop));
    const HWND parent = parent_->get();
    const skin::ImageHandle normal = pngImage(Pixels(88, 32, opaque(kNormal)));
    const skin::ImageHandle over = pngImage(Pixels(88, 32, opaque(kOver)));
    bool cached = true;
    // Each cycle makes a new button and a local PngControl, while the two images are shared by all
    // cycles.
    expectNoGdiObjectGrowth([&](int) {
        const HWND button = createPushButton(parent, 20, 30, 88, 32);
        skin::PngControl control;
        control.bindButton(button);
        control.setStateImages(normal, over);
        // Painting the parent draws the new button and makes it cache its background.
        UpdateWindow(parent);
        cached = cached && control.getProperty(skin::kPropCacheBitmap) != 0;
        // Destroying the button must release its cached bitmap, or the count would grow by one per
        // cycle.
        DestroyWindow(button);
    });
    // Every cycle did paint and cache a background.
    EXPECT_TRUE(cached);
}

}  // namespace
