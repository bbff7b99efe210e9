// The remaining operations of PngControl: tooltips, moving, creating image
// buttons, the placement choice and the thin wrappers.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "skin/button_proc.h"
#include "skin/png_control.h"
#include "skin/properties.h"
#include "support/pump.h"
#include "support/skin_windows.h"

namespace {

using namespace testing_support;

// EnumThreadWindows callback: adds each window whose class is the common-controls tooltip class to
// the vector passed in list, and returns TRUE so the enumeration goes on.
BOOL CALLBACK collectToolTipWindow(HWND hwnd, LPARAM list)
{
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof(name));
    if (lstrcmpiA(name, TOOLTIPS_CLASSA) == 0) reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

// Tooltip windows are popups and not children of the backdrop, so they are searched among the
// calling thread's windows.
std::vector<HWND> toolTipWindowsOfThisThread()
{
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), collectToolTipWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

struct Tool {
    UINT flags = 0;
    std::string text;
};

// The tool that `tips` has for `control`, identifier 0.
bool toolOf(HWND tips, HWND control, Tool* tool)
{
    char text[256] = {};
    TOOLINFOA info{};
    // The full TOOLINFOA size includes a field that older common-controls versions reject, so the
    // V2 size is given.
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.hwnd = control;
    info.uId = 0;
    // The tool is looked up by hwnd and uId 0, and lpszText must point at a buffer the reply can
    // fill.
    info.lpszText = text;
    if (!SendMessageA(tips, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info))) return false;
    tool->flags = info.uFlags;
    // The pointer is set again before the text query, in case the first reply changed the field.
    info.lpszText = text;
    // wParam carries the buffer size, so a tip text is read back cut to 255 bytes at most.
    SendMessageA(tips, TTM_GETTEXTA, sizeof(text), reinterpret_cast<LPARAM>(&info));
    tool->text = text;
    return true;
}

class SkinAux : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        parent_ = createBackdrop(RGB(0, 0, 200), 300, 200);
    }
    void TearDown() override { DestroyWindow(parent_); }

    // The window rectangle is mapped from screen coordinates into parent_'s client area, so it
    // compares directly with the x, y, width and height a control was created with: a button at
    // (30, 40), 50 × 20, gives {30, 40, 80, 60}.
    RECT placeOf(HWND control) const
    {
        RECT rect{};
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    HWND parent_ = nullptr;
};

TEST_F(SkinAux, TwoControlsShareOneTooltipWindowWithOneToolEach)
{
    skin::PngControl control;
    const HWND first = createPushButton(parent_, 10, 10, 88, 32, 1);
    const HWND second = createPushButton(parent_, 10, 60, 88, 32, 2);
    // No tooltip window exists yet, so the count below proves that setToolTip created exactly one.
    ASSERT_TRUE(toolTipWindowsOfThisThread().empty());

    control.bindButton(first);
    // setToolTip acts on the control bound last, so each call follows its own bind.
    control.setToolTip("第一个");
    control.bindButton(second);
    // With false the tool gets TTF_CENTERTIP, as the flag checks below show; the default argument
    // leaves it off.
    control.setToolTip("second", false);

    const std::vector<HWND> tips = toolTipWindowsOfThisThread();
    ASSERT_EQ(1u, tips.size());
    EXPECT_NE(0, GetWindowLongA(tips[0], GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(2, SendMessageA(tips[0], TTM_GETTOOLCOUNT, 0, 0));
    EXPECT_EQ(1024, SendMessageA(tips[0], TTM_GETMAXTIPWIDTH, 0, 0));
    // Each control that got a tip carries kPropToolTips = 1.
    EXPECT_EQ(1, skin::readProp(first, skin::kPropToolTips));
    EXPECT_EQ(1, skin::readProp(second, skin::kPropToolTips));

    Tool tool;
    ASSERT_TRUE(toolOf(tips[0], first, &tool));
    EXPECT_EQ("第一个", tool.text);
    EXPECT_NE(0u, tool.flags & TTF_SUBCLASS);
    EXPECT_EQ(0u, tool.flags & TTF_CENTERTIP);
    ASSERT_TRUE(toolOf(tips[0], second, &tool));
    EXPECT_EQ("second", tool.text);
    EXPECT_NE(0u, tool.flags & TTF_CENTERTIP);

    // The same tooltip window serves another object too.
    skin::PngControl other;
    // A plain bind, without bindButton, is enough for a control to take a tip, and a second
    // PngControl adds its tool to the same window.
    other.bind(createPushButton(parent_, 120, 10, 60, 20, 3));
    other.setToolTip("third");
    EXPECT_EQ(1u, toolTipWindowsOfThisThread().size());
    EXPECT_EQ(3, SendMessageA(tips[0], TTM_GETTOOLCOUNT, 0, 0));
}

TEST_F(SkinAux, ASecondSetToolTipUpdatesTheTextAndAddsNoTool)
{
    skin::PngControl control;
    const HWND button = createPushButton(parent_, 10, 10, 88, 32, 1);
    control.bindButton(button);
    control.setToolTip("before");
    // The second call changes the text of the existing tool, including a CR LF inside it, and does
    // not apply its different centring argument.
    control.setToolTip("after\r\nsecond line", false);

    const std::vector<HWND> tips = toolTipWindowsOfThisThread();
    ASSERT_EQ(1u, tips.size());
    EXPECT_EQ(1, SendMessageA(tips[0], TTM_GETTOOLCOUNT, 0, 0));
    Tool tool;
    ASSERT_TRUE(toolOf(tips[0], button, &tool));
    EXPECT_EQ("after\r\nsecond line", tool.text);
    // The flags of the first call stay.
    EXPECT_EQ(0u, tool.flags & TTF_CENTERTIP);
}

// An absent value keeps that coordinate or size, while a given value replaces it, zero included.
// Example: width 90 alone keeps (30, 40) and gives right = 30 + 90 = 120; x and y 0 keep 50 × 20
// and give {0, 0, 50, 20}.
TEST_F(SkinAux, MoveKeepsWhatIsAbsentAndTakesAGivenZero)
{
    const struct {
        std::optional<int> x, y, width, height;
        RECT expected;  // from a control at (30, 40), 50 × 20
    } cases[] = {
        {{}, {}, {}, {}, {30, 40, 80, 60}},
        {70, {}, {}, {}, {70, 40, 120, 60}},
        {{}, 5, {}, {}, {30, 5, 80, 25}},
        {{}, {}, 90, {}, {30, 40, 120, 60}},
        {{}, {}, {}, 33, {30, 40, 80, 73}},
        {0, 0, {}, {}, {0, 0, 50, 20}},
        {{}, {}, 0, 0, {30, 40, 30, 40}},
        {1, 2, 3, 4, {1, 2, 4, 6}},
    };
    // Each case gets a fresh button, so earlier moves cannot change the starting place.
    for (const auto& c : cases) {
        const HWND control = createPushButton(parent_, 30, 40, 50, 20, 1);
        skin::PngControl png;
        png.bind(control);
        png.move(c.x, c.y, c.width, c.height);
        const RECT now = placeOf(control);
        EXPECT_TRUE(EqualRect(&c.expected, &now))
            << now.left << "," << now.top << "," << now.right << "," << now.bottom;
        DestroyWindow(control);
    }
}

TEST_F(SkinAux, MoveWithoutNoRedrawRepaintsAndWithItDoesNot)
{
    const HWND control = createPushButton(parent_, 30, 40, 50, 20, 1);
    skin::PngControl png;
    png.bind(control);
    // Lets the first paints finish, so the parent's update region starts empty once it is
    // validated.
    pumpPlain();

    ValidateRect(parent_, nullptr);
    // The fifth argument true moves the control without adding anything to the parent's update
    // region; the default call below does add to it.
    png.move(35, {}, {}, {}, true);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(parent_, &update, FALSE));
    png.move(40);
    EXPECT_TRUE(GetUpdateRect(parent_, &update, FALSE));
    EXPECT_EQ(40, placeOf(control).left);
}

TEST_F(SkinAux, CreateButtonMakesABoundImageButton)
{
    skin::PngControl png;
    // createButton creates the child, binds it as an image button and leaves png.hwnd pointing at
    // it.
    const HWND button = png.createButton(parent_, 12, 14, 88, 32, "caption");
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(button, png.hwnd);
    EXPECT_EQ(parent_, GetParent(button));
    const RECT expected{12, 14, 100, 46};
    const RECT now = placeOf(button);
    EXPECT_TRUE(EqualRect(&expected, &now));
    EXPECT_TRUE(IsWindowVisible(button));
    EXPECT_NE(0, GetWindowLongA(button, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    EXPECT_EQ(BS_OWNERDRAW, GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK);
    // The new button has type 3 and no normal image until one is set.
    EXPECT_EQ(3, png.getProperty(skin::kPropType));
    EXPECT_EQ(0, png.getProperty(skin::kPropNormalImage));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(skin::buttonProc),
              GetWindowLongPtrA(button, GWLP_WNDPROC));

    // A null parent makes createButton return nullptr and leaves the earlier binding in hwnd.
    EXPECT_EQ(nullptr, png.createButton(nullptr, 0, 0, 10, 10, "x"));
    EXPECT_EQ(button, png.hwnd);
}

TEST_F(SkinAux, ThinWrappersActOnTheBoundWindow)
{
    skin::PngControl png;
    EXPECT_EQ(nullptr, png.getWindow());
    EXPECT_FALSE(png.isValid());
    const HWND button = createPushButton(parent_, 10, 10, 60, 20, 1);
    png.bindButton(button);

    EXPECT_EQ(button, png.getHandle());
    EXPECT_EQ(png.getHandle(), png.getWindow());
    EXPECT_TRUE(png.isValid());
    // copy() gives a second object bound to the same window.
    const skin::PngControl twin = png.copy();
    EXPECT_EQ(button, twin.hwnd);
    // After destroy() hwnd stays unchanged, and the window still answers the messages sent below.
    png.destroy();
    EXPECT_EQ(button, png.hwnd);

    png.send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("one"));
    char text[16] = {};
    EXPECT_EQ(3, png.sendMessage(WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text)));
    EXPECT_STREQ("one", text);

    // BackType::Fit is stored as 2, and a plain integer is stored as given, even one outside the
    // enum.
    png.setBackType(skin::BackType::Fit);
    EXPECT_EQ(2, png.getProperty(skin::kPropBackType));
    png.setBackType(7);
    EXPECT_EQ(7, png.getProperty(skin::kPropBackType));
    // The property calls also take any other property name.
    png.setProperty("Other_Value", 12345);
    EXPECT_EQ(12345, png.getProperty("Other_Value"));

    pumpPlain();
    ValidateRect(button, nullptr);
    png.invalidate();
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(button, &update, FALSE));

    DestroyWindow(button);
    // Once the window is gone isValid() is false, while getWindow() still returns the old handle.
    EXPECT_FALSE(png.isValid());
    EXPECT_EQ(button, png.getWindow());
}

}  // namespace
