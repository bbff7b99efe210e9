// Binding controls and the parent's window procedure, checked with the
// messages that reach the parent's own procedure.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <vector>

#include "common/scoped_win.h"

#include "skin/button_proc.h"
#include "skin/parent_proc.h"
#include "skin/png_control.h"
#include "skin/properties.h"
#include "skin/subclass.h"
#include "support/gdiplus_tools.h"
#include "support/message_recorder.h"
#include "support/pump.h"
#include "support/skin_windows.h"

namespace {

using namespace testing_support;

WNDPROC procOf(HWND hwnd)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
}

DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
DWORD exStyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)); }

// The parent's own procedure answers with this value, so a result equal to it shows that the
// message went through to that procedure.
constexpr LRESULT kSavedReply = 0x5A5A;

class SkinBinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        // WS_CLIPCHILDREN is set on purpose, so the tests can see binding remove it.
        parent_ = recorder_.createWindow(nullptr, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                         100, 100, 240, 160);
        ASSERT_NE(nullptr, parent_);
        // The procedure the parent had before any binding, compared later with what parentProc
        // keeps in kPropWndProc.
        ownProc_ = procOf(parent_);
    }
    void TearDown() override { destroyWindows(); }

    // The windows' last messages still reach the recorders and observers,
    // so a test whose recorder or observer uses its own locals ends with
    // this, before those locals go.
    void destroyWindows()
    {
        if (parent_) DestroyWindow(parent_);
        parent_ = nullptr;
    }

    HWND child(const char* className, int x, int id, DWORD style = 0)
    {
        // Creates a visible 60 × 24 child at (x, 10) with id as its control id; WS_CLIPSIBLINGS is
        // set so the tests can see binding remove it.
        return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                               x, 10, 60, 24, parent_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleA(nullptr), nullptr);
    }

    // Members are built in declaration order, so GDI+ is started before the recorder and the
    // windows, and shut down after them.
    GdiplusSession gdiplus_;
    MessageRecorder recorder_;
    HWND parent_ = nullptr;
    WNDPROC ownProc_ = nullptr;
};

TEST_F(SkinBinding, BindingTwoChildrenSubclassesTheParentOnce)
{
    const HWND first = child("Static", 10, 1);
    const HWND second = child("Static", 80, 2);
    skin::PngControl control;

    // The first bind replaces the parent's procedure with parentProc and keeps the old one in the
    // parent's kPropWndProc.
    ASSERT_TRUE(control.bind(first));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(skin::parentProc), procOf(parent_));
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ownProc_), skin::readProp(parent_, skin::kPropWndProc));

    // A second bind under the same parent must not subclass it again; otherwise kPropWndProc would
    // hold parentProc itself and the forwarding would call itself.
    ASSERT_TRUE(control.bind(second));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(skin::parentProc), procOf(parent_));
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ownProc_), skin::readProp(parent_, skin::kPropWndProc));
    EXPECT_EQ(second, control.getHandle());

    for (HWND bound : {first, second}) {
        // Binding clears WS_CLIPSIBLINGS and sets WS_EX_TRANSPARENT on each child, and clears
        // WS_CLIPCHILDREN on the parent.
        EXPECT_EQ(0u, styleOf(bound) & WS_CLIPSIBLINGS);
        EXPECT_NE(0u, exStyleOf(bound) & WS_EX_TRANSPARENT);
        // A plain binding changes nothing but styles and the parent.
        EXPECT_EQ(0, skin::readProp(bound, skin::kPropType));
        EXPECT_EQ(0, skin::readProp(bound, skin::kPropWndProc));
    }
    EXPECT_EQ(0u, styleOf(parent_) & WS_CLIPCHILDREN);

    // Messages still reach the parent's own procedure.
    recorder_.clear();
    // A private message is recorded exactly once by the parent's own procedure, so parentProc
    // forwards it.
    EXPECT_EQ(0, SendMessageA(parent_, WM_USER + 7, 3, 4));
    EXPECT_EQ(1, recorder_.count(parent_, WM_USER + 7));
}

TEST_F(SkinBinding, BindingSomethingThatIsNoWindowFailsAndChangesNothing)
{
    const HWND first = child("Static", 10, 1);
    skin::PngControl control;
    ASSERT_TRUE(control.bind(first));
    // first is now the handle of a destroyed window.
    DestroyWindow(first);

    // bind fails on a destroyed handle and on null, and neither those calls nor
    // bindButton(nullptr) replaces the bound handle.
    EXPECT_FALSE(control.bind(first));
    EXPECT_FALSE(control.bind(nullptr));
    EXPECT_EQ(first, control.hwnd);
    control.bindButton(nullptr);
    EXPECT_EQ(first, control.hwnd);
}

TEST_F(SkinBinding, AParentThatIsAManagedControlIsNotSubclassed)
{
    // A nonzero kPropType marks the parent as a managed control. Binding a child under it leaves
    // the parent's procedure and kPropWndProc alone, but WS_CLIPCHILDREN is still cleared.
    SetPropA(parent_, skin::kPropType, reinterpret_cast<HANDLE>(4));
    skin::PngControl control;
    ASSERT_TRUE(control.bind(child("Static", 10, 1)));
    EXPECT_EQ(ownProc_, procOf(parent_));
    EXPECT_EQ(0, skin::readProp(parent_, skin::kPropWndProc));
    EXPECT_EQ(0u, styleOf(parent_) & WS_CLIPCHILDREN);
}

TEST_F(SkinBinding, BindingAButtonTwiceChangesOnlyTheGivenImage)
{
    const HWND button = child("Button", 10, 1, BS_PUSHBUTTON);
    const WNDPROC standard = procOf(button);
    const skin::ImageHandle first = pngImage(Pixels(4, 4, opaque(RGB(1, 2, 3))));
    const skin::ImageHandle second = pngImage(Pixels(4, 4, opaque(RGB(4, 5, 6))));
    skin::PngControl control;

    // bindButton sets type 3, stores the image and makes the button owner-drawn. It also
    // subclasses the button with buttonProc, keeps the standard procedure in kPropWndProc and
    // starts the draw state at 0.
    control.bindButton(button, first);
    EXPECT_EQ(button, control.hwnd);
    EXPECT_EQ(3, control.getProperty(skin::kPropType));
    EXPECT_EQ(reinterpret_cast<INT_PTR>(first), control.getProperty(skin::kPropNormalImage));
    EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), styleOf(button) & BS_TYPEMASK);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(skin::buttonProc), procOf(button));
    EXPECT_EQ(reinterpret_cast<INT_PTR>(standard), control.getProperty(skin::kPropWndProc));
    EXPECT_EQ(0, control.getProperty(skin::kPropDrawState));

    // Each binding invalidates the button again.
    RECT update{};
    ValidateRect(button, nullptr);
    ASSERT_FALSE(GetUpdateRect(button, &update, FALSE));
    // Binding without an image keeps the stored one and still invalidates the button.
    control.bindButton(button);
    EXPECT_TRUE(GetUpdateRect(button, &update, FALSE));
    EXPECT_EQ(reinterpret_cast<INT_PTR>(first), control.getProperty(skin::kPropNormalImage));

    ValidateRect(button, nullptr);
    // A new image replaces only the image; the button is not subclassed twice, so kPropWndProc
    // still holds the standard procedure.
    control.bindButton(button, second);
    EXPECT_TRUE(GetUpdateRect(button, &update, FALSE));
    EXPECT_EQ(reinterpret_cast<INT_PTR>(second), control.getProperty(skin::kPropNormalImage));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(skin::buttonProc), procOf(button));
    EXPECT_EQ(reinterpret_cast<INT_PTR>(standard), control.getProperty(skin::kPropWndProc));
}

TEST_F(SkinBinding, AWindowWithASavedProcedureKeepsItWhenBoundAsButton)
{
    // The button is first the parent of another bound control.
    const HWND button = child("Button", 10, 1, BS_PUSHBUTTON);
    // inner is a child of the button, so binding it subclasses the button as a parent with
    // parentProc.
    const HWND inner = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 5, 5, button, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
    skin::PngControl control;
    ASSERT_TRUE(control.bind(inner));
    ASSERT_EQ(reinterpret_cast<WNDPROC>(skin::parentProc), procOf(button));

    // The button already has a saved procedure, so bindButton keeps parentProc in place and still
    // sets the type.
    control.bindButton(button);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(skin::parentProc), procOf(button));
    EXPECT_EQ(3, skin::readProp(button, skin::kPropType));
}

// What reaches the parent's own procedure after parentProc, for each kind
// of control and each colour message.
TEST_F(SkinBinding, ParentProcPassesOnExactlyTheUnmanagedColourMessages)
{
    // The plain static is bound with type 0, the button as an image button, and the edit gets type
    // 4 and a text colour; the unbound edit has type 4 only as a property and no colour.
    const HWND plain = child("Static", 10, 1);
    const HWND button = child("Button", 80, 2, BS_PUSHBUTTON);
    const HWND text = child("Edit", 150, 3);
    skin::PngControl control;
    control.bindButton(button);
    control.bind(text);
    control.setProperty(skin::kPropType, 4);
    control.setProperty(skin::kPropTextColor, RGB(10, 20, 30));
    const HWND unboundText = child("Edit", 10, 4);
    SetPropA(unboundText, skin::kPropType, reinterpret_cast<HANDLE>(4));  // no colour
    // Each colour message that reaches the parent's own procedure is answered with kSavedReply.
    recorder_.replyWith(WM_CTLCOLORSCROLLBAR, kSavedReply);
    recorder_.replyWith(WM_CTLCOLORBTN, kSavedReply);
    recorder_.replyWith(WM_CTLCOLORSTATIC, kSavedReply);
    recorder_.replyWith(WM_CTLCOLOREDIT, kSavedReply);
    recorder_.replyWith(WM_CTLCOLORLISTBOX, kSavedReply);
    recorder_.replyWith(WM_CTLCOLORMSGBOX, kSavedReply);
    recorder_.replyWith(WM_CTLCOLORDLG, kSavedReply);

    // Scroll-bar colour messages are passed on whichever control sends them, and the type-0 static
    // passes all of them on. The image button is handled for BTN, STATIC and DLG, and an edit with
    // type 4 is handled for EDIT, STATIC, LISTBOX and MSGBOX.
    const struct {
        UINT message;
        HWND from;
        bool passedOn;
        COLORREF textColour;  // when not passed on
    } cases[] = {
        {WM_CTLCOLORSCROLLBAR, plain, true, 0},
        {WM_CTLCOLORSCROLLBAR, button, true, 0},
        {WM_CTLCOLORSCROLLBAR, text, true, 0},
        {WM_CTLCOLORBTN, plain, true, 0},
        {WM_CTLCOLORSTATIC, plain, true, 0},
        {WM_CTLCOLOREDIT, plain, true, 0},
        {WM_CTLCOLORLISTBOX, plain, true, 0},
        {WM_CTLCOLORMSGBOX, plain, true, 0},
        {WM_CTLCOLORDLG, plain, true, 0},
        {WM_CTLCOLORBTN, button, false, RGB(200, 100, 50)},
        {WM_CTLCOLORSTATIC, button, false, RGB(200, 100, 50)},
        {WM_CTLCOLORDLG, button, false, RGB(200, 100, 50)},
        {WM_CTLCOLOREDIT, text, false, RGB(10, 20, 30)},
        {WM_CTLCOLORSTATIC, text, false, RGB(10, 20, 30)},
        {WM_CTLCOLORLISTBOX, text, false, RGB(10, 20, 30)},
        {WM_CTLCOLORMSGBOX, text, false, RGB(10, 20, 30)},
        {WM_CTLCOLOREDIT, unboundText, false, RGB(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.message << " from " << c.from);
        // A fresh memory DC for each case, opaque and with a known text colour, shows exactly what
        // parentProc changed.
        const win::ScopedMemDC dc(nullptr);
        SetBkMode(dc.get(), OPAQUE);
        SetTextColor(dc.get(), RGB(200, 100, 50));
        recorder_.clear();

        const LRESULT result = SendMessageA(parent_, c.message, reinterpret_cast<WPARAM>(dc.get()),
                                            reinterpret_cast<LPARAM>(c.from));
        // Passed on: the own procedure's reply comes back, that procedure saw the original wParam
        // and lParam, and the DC is untouched.
        if (c.passedOn) {
            EXPECT_EQ(kSavedReply, result);
            RecordedMessage seen{};
            ASSERT_TRUE(recorder_.last(parent_, c.message, &seen));
            EXPECT_EQ(reinterpret_cast<WPARAM>(dc.get()), seen.wParam);
            EXPECT_EQ(reinterpret_cast<LPARAM>(c.from), seen.lParam);
            EXPECT_EQ(OPAQUE, GetBkMode(dc.get()));
        } else {
            EXPECT_EQ(0, recorder_.count(parent_, c.message));
            EXPECT_EQ(reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)), result);
            EXPECT_EQ(TRANSPARENT, GetBkMode(dc.get()));
            EXPECT_EQ(c.textColour, GetTextColor(dc.get()));
        }
    }
}

TEST_F(SkinBinding, ParentProcPassesOnEverythingElseUnchanged)
{
    skin::PngControl control;
    control.bindButton(child("Button", 80, 2, BS_PUSHBUTTON));
    recorder_.replyWith(WM_USER + 1, 42);
    recorder_.clear();

    // The reply and the parameters of a private message come through unchanged, and erase and
    // paint still reach the own procedure in that order.
    EXPECT_EQ(42, SendMessageA(parent_, WM_USER + 1, 7, 8));
    SendMessageA(parent_, WM_ERASEBKGND, 0, 0);
    InvalidateRect(parent_, nullptr, FALSE);
    UpdateWindow(parent_);
    EXPECT_EQ((std::vector<UINT>{WM_USER + 1, WM_ERASEBKGND, WM_PAINT}),
              recorder_.sequence(parent_, {WM_USER + 1, WM_ERASEBKGND, WM_PAINT}));
    RecordedMessage seen{};
    ASSERT_TRUE(recorder_.last(parent_, WM_USER + 1, &seen));
    EXPECT_EQ(7u, seen.wParam);
    EXPECT_EQ(8, seen.lParam);
}

// Edit notifications from a TextControl repaint it with erasing; every
// WM_COMMAND still reaches the parent's own procedure.
TEST_F(SkinBinding, EditNotificationsOfATextControlInvalidateItAndArePassedOn)
{
    const HWND text = child("Edit", 10, 3);
    const HWND plainEdit = child("Edit", 80, 4);
    skin::PngControl control;
    control.bind(text);
    // The type is set while text is bound, before the same object binds plainEdit, so plainEdit
    // keeps type 0.
    control.setProperty(skin::kPropType, 4);
    control.bind(plainEdit);
    // Lets the first paints finish, so each case starts from an update region it cleared itself.
    pumpPlain();

    // editRecorder sits in front of each edit's procedure to count the WM_ERASEBKGND that a
    // repaint brings.
    MessageRecorder editRecorder;
    editRecorder.interpose(text);
    editRecorder.interpose(plainEdit);

    const struct {
        HWND from;
        WORD code;
        bool invalidated;
    } cases[] = {
        {text, EN_CHANGE, true},
        {text, EN_VSCROLL, true},
        {text, EN_HSCROLL, true},
        {text, EN_SETFOCUS, false},
        {text, EN_UPDATE, false},
        {plainEdit, EN_CHANGE, false},
        {plainEdit, EN_VSCROLL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code << " from " << c.from);
        ValidateRect(c.from, nullptr);
        recorder_.clear();
        editRecorder.clear();

        // The control id goes in the low word and the notification code in the high word, as a
        // real edit sends them.
        const WPARAM wParam = MAKEWPARAM(GetDlgCtrlID(c.from), c.code);
        SendMessageA(parent_, WM_COMMAND, wParam, reinterpret_cast<LPARAM>(c.from));

        RecordedMessage seen{};
        ASSERT_TRUE(recorder_.last(parent_, WM_COMMAND, &seen));
        EXPECT_EQ(wParam, seen.wParam);
        EXPECT_EQ(reinterpret_cast<LPARAM>(c.from), seen.lParam);
        RECT update{};
        // The update region is read before UpdateWindow, which would validate it.
        EXPECT_EQ(c.invalidated, GetUpdateRect(c.from, &update, FALSE) != FALSE);
        // Painting now lets the erase count show whether the invalidation asked for erasing.
        UpdateWindow(c.from);
        // The whole control, with its background erased.
        EXPECT_EQ(c.invalidated ? 1 : 0, editRecorder.count(c.from, WM_ERASEBKGND));
        if (c.invalidated) {
            RECT client{};
            GetClientRect(c.from, &client);
            EXPECT_TRUE(EqualRect(&client, &update));
        }
    }
    destroyWindows();
}

TEST_F(SkinBinding, CustomDrawOfAnImageButtonRedrawsItBeforeTheParentSeesIt)
{
    const HWND button = child("Button", 80, 2, BS_PUSHBUTTON);
    skin::PngControl control;
    control.bindButton(button, pngImage(Pixels(60, 24, opaque(RGB(124, 36, 193)))));
    // The button is painted once with its purple image before plain is created.
    repaintNow(parent_);
    const HWND plain = child("Static", 10, 1);

    COLORREF seenByParent = 0;
    // Samples the button's pixel at the moment the parent's own procedure sees WM_NOTIFY, so the
    // sample shows whether parentProc redrew the button first.
    recorder_.observe([&](const RecordedMessage& m) {
        if (m.message == WM_NOTIFY) seenByParent = pixelAt(button, 30, 12);
    });
    recorder_.replyWith(WM_NOTIFY, 9);
    const struct {
        HWND from;
        UINT code;
        bool redrawn;
    } cases[] = {
        {button, static_cast<UINT>(NM_CUSTOMDRAW), true},
        {button, static_cast<UINT>(NM_CLICK), false},
        {plain, static_cast<UINT>(NM_CUSTOMDRAW), false},
    };
    for (const auto& c : cases) {
        // A green marker over the button before each case means that only a redraw brings back the
        // image colour.
        paintMarker(button, RGB(0, 255, 0));
        recorder_.clear();
        // Only NM_CUSTOMDRAW from the image button causes a redraw; another code from it, or
        // custom draw from the plain static, does not.
        NMHDR header{c.from, 5, c.code};
        EXPECT_EQ(9, SendMessageA(parent_, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header)));
        EXPECT_EQ(1, recorder_.count(parent_, WM_NOTIFY));
        EXPECT_EQ(c.redrawn ? RGB(124, 36, 193) : RGB(0, 255, 0), seenByParent);
    }
    destroyWindows();
}

TEST_F(SkinBinding, ChangeStyleWritesOnlyARealChange)
{
    const HWND target = recorder_.createWindow(parent_, WS_CHILD | WS_VISIBLE, 0, 0, 0, 10, 10);
    // The removal is applied before the addition, so removing and adding the same bit leaves it
    // set. changeStyle returns true only when the resulting style differs from the start, and
    // extra flags alone cause no change and no SetWindowPos.
    const struct {
        DWORD start;
        std::optional<DWORD> remove, add;
        std::optional<UINT> extra;
        bool changed;
        DWORD result;
    } cases[] = {
        {WS_CHILD | WS_TABSTOP, WS_TABSTOP, {}, {}, true, WS_CHILD},
        {WS_CHILD, {}, WS_TABSTOP, {}, true, WS_CHILD | WS_TABSTOP},
        {WS_CHILD, WS_TABSTOP, {}, {}, false, WS_CHILD},
        {WS_CHILD | WS_TABSTOP, {}, WS_TABSTOP, {}, false, WS_CHILD | WS_TABSTOP},
        {WS_CHILD | WS_TABSTOP, WS_TABSTOP, WS_TABSTOP, {}, false, WS_CHILD | WS_TABSTOP},
        {WS_CHILD | WS_TABSTOP, WS_TABSTOP, WS_GROUP, SWP_FRAMECHANGED, true, WS_CHILD | WS_GROUP},
        {WS_CHILD, {}, {}, SWP_FRAMECHANGED, false, WS_CHILD},
    };
    for (const auto& c : cases) {
        // WS_VISIBLE is kept in every start and result, so the window stays shown throughout.
        SetWindowLongA(target, GWL_STYLE, static_cast<LONG>(c.start | WS_VISIBLE));
        recorder_.clear();
        EXPECT_EQ(c.changed, skin::changeStyle(target, c.remove, c.add, c.extra));
        EXPECT_EQ(c.result | WS_VISIBLE, styleOf(target));
        // A SetWindowPos follows only a real change with extra flags.
        EXPECT_EQ(c.changed && c.extra.value_or(0) != 0,
                  recorder_.count(target, WM_WINDOWPOSCHANGING) > 0);
    }

    // The extra flags come on top of no move, no size, no z-order, no activation.
    UINT flags = 0;
    recorder_.observe([&](const RecordedMessage& m) {
        if (m.message == WM_WINDOWPOSCHANGING)
            flags = reinterpret_cast<const WINDOWPOS*>(m.lParam)->flags;
    });
    EXPECT_TRUE(skin::changeExStyle(target, {}, WS_EX_TRANSPARENT, SWP_FRAMECHANGED));
    EXPECT_NE(0u, exStyleOf(target) & WS_EX_TRANSPARENT);
    const UINT expected = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    EXPECT_EQ(expected, flags & expected);
    // Adding a bit that is already set is no change and returns false.
    EXPECT_FALSE(skin::changeExStyle(target, {}, WS_EX_TRANSPARENT));
    destroyWindows();
}

TEST_F(SkinBinding, InvalidateInParentCoversTheControlInBoth)
{
    const HWND control = child("Static", 30, 1);
    pumpPlain();
    ValidateRect(parent_, nullptr);
    ValidateRect(control, nullptr);

    skin::invalidateInParent(control);
    RECT parentUpdate{};
    RECT controlUpdate{};
    ASSERT_TRUE(GetUpdateRect(parent_, &parentUpdate, FALSE));
    ASSERT_TRUE(GetUpdateRect(control, &controlUpdate, FALSE));
    // The control at (30, 10), 60 × 24, covers (30, 10)–(90, 34) in the parent's client area and
    // its own whole client area.
    const RECT inParent{30, 10, 90, 34};
    const RECT whole{0, 0, 60, 24};
    EXPECT_TRUE(EqualRect(&inParent, &parentUpdate));
    EXPECT_TRUE(EqualRect(&whole, &controlUpdate));
}

TEST_F(SkinBinding, OneObjectBindingSeveralButtonsEndsOnTheLast)
{
    skin::PngControl control;
    HWND last = nullptr;
    for (int i = 0; i < 6; ++i) {
        // Button i is placed at x = 10 + 30·i with id 10 + i.
        last = child("Button", 10 + 30 * i, 10 + i, BS_PUSHBUTTON);
        control.bindButton(last);
    }
    EXPECT_EQ(last, control.getHandle());
    // After six bindings the parent still keeps its own procedure, so parentProc never saved
    // itself.
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ownProc_), skin::readProp(parent_, skin::kPropWndProc));
}

}  // namespace
