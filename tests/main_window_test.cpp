/*
 * Tests the main window as the user sees it and uses it: its frame, position and icons, its
 * controls, and the colours of its edit boxes and list. They also cover how it paints, how
 * presses, Tab and other keys pass through the message filter, and what goes with it when it
 * closes. Most tests use the fixture's create() and then find controls through ctl(Role), checking
 * them against kControls. Keyboard and mouse messages are built by hand and given to
 * preTranslateMessage, or posted and then pumped through the filter, so that the path is the same
 * one a running program takes.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "skin/png_control.h"
#include "support/main_window_fixture.h"
#include "support/pump.h"
#include "ui/commands/folder_settings.h"
#include "ui/controls/button_skins.h"
#include "ui/controls/events.h"
#include "ui/controls/tab_order.h"
#include "ui/window/main_window.h"
#include "ui/window/message_filter.h"

using namespace ui;
using testing_support::pumpThroughFilterFor;

namespace {

// GetWindowTextA truncates to the buffer, so a title longer than 255 characters comes back cut.
std::string windowText(HWND hwnd)
{
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof(buffer));
    return buffer;
}

std::string className(HWND hwnd)
{
    char buffer[64] = {};
    GetClassNameA(hwnd, buffer, sizeof(buffer));
    return buffer;
}

// GetWindowRect gives screen coordinates; mapping both corners into the parent's client space
// makes them comparable with a ControlDef's x, y, width and height.
RECT rectInParent(HWND child)
{
    RECT rc;
    GetWindowRect(child, &rc);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

}  // namespace

// Each expected value is (screen - size) / 2 under C++ integer division: 1024 and 311 give 713 / 2
// = 356, while 300 and 311 give -11 / 2 = -5 where flooring would give -6.
TEST(Centring, TruncatesTowardZero)
{
    struct Case { int screen, size, expected; };
    const Case cases[] = {
        {1024, 311, 356}, {768, 274, 247}, {300, 311, -5}, {310, 311, 0},
        {311, 311, 0}, {312, 311, 0}, {313, 311, 1}, {100, 274, -87},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, centredOrigin(c.screen, c.size)) << c.screen << " / " << c.size;
}

TEST_F(MainWindowFixture, IsBorderlessCentredAndShown)
{
    ASSERT_TRUE(create());
    // With the default button skin bound, WS_CLIPCHILDREN is off; ControlsMatchTheDefinition
    // destroys the skin first and finds the bit set.
    EXPECT_EQ(0, GetWindowLongPtrA(window, GWL_STYLE) & WS_CLIPCHILDREN)
        << "binding the first button lets the window paint under its children";
    EXPECT_EQ(window, mainWindow());
    EXPECT_EQ("Quenmark", windowText(window));
    EXPECT_TRUE(IsWindowVisible(window));

    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    const DWORD styleBits = static_cast<DWORD>(style);
    // No frame, caption, system menu or size box bits, and the window is neither a child nor a
    // popup.
    for (DWORD bit : std::initializer_list<DWORD>{WS_CAPTION, WS_BORDER, WS_DLGFRAME, WS_THICKFRAME, WS_SYSMENU,
                                                  WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_CHILD, WS_POPUP})
        EXPECT_EQ(0u, styleBits & bit) << std::hex << bit;
    EXPECT_NE(0, style & WS_CLIPSIBLINGS);
    // The extended style must equal WS_EX_ACCEPTFILES exactly, not merely contain it.
    EXPECT_EQ(WS_EX_ACCEPTFILES, GetWindowLongPtrA(window, GWL_EXSTYLE)) << "maps can be dropped on it, nothing more";
    EXPECT_EQ(nullptr, GetWindow(window, GW_OWNER));
    EXPECT_EQ(nullptr, GetParent(window));
    EXPECT_EQ(nullptr, GetMenu(window));

    RECT rc, client;
    GetWindowRect(window, &rc);
    GetClientRect(window, &client);
    const int sx = GetSystemMetrics(SM_CXSCREEN), sy = GetSystemMetrics(SM_CYSCREEN);
    // The window rectangle and the client area both measure 311 by 274, which holds only when
    // there is no frame or caption at all.
    EXPECT_EQ(centredOrigin(sx, 311), rc.left);
    EXPECT_EQ(centredOrigin(sy, 274), rc.top);
    EXPECT_EQ(311, rc.right - rc.left);
    EXPECT_EQ(274, rc.bottom - rc.top);
    EXPECT_EQ(311, client.right);
    EXPECT_EQ(274, client.bottom);

    EXPECT_EQ(static_cast<DWORD>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS),
              GetClassLongPtrA(window, GCL_STYLE));
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(GetStockObject(NULL_BRUSH)),
              GetClassLongPtrA(window, GCLP_HBRBACKGROUND));
    EXPECT_EQ(0u, GetClassLongPtrA(window, GCLP_HICON));
    EXPECT_EQ(reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT)),
              SendMessageA(window, WM_GETFONT, 0, 0));

    // Each icon's colour bitmap must be square: 32 pixels for the big icon and 16 for the small
    // one.
    struct IconCase { WPARAM which; int size; };
    for (IconCase c : {IconCase{ICON_BIG, 32}, IconCase{ICON_SMALL, 16}}) {
        HICON icon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, c.which, 0));
        ASSERT_TRUE(icon);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bm = {};
        GetObjectA(info.hbmColor, sizeof(bm), &bm);
        EXPECT_EQ(c.size, bm.bmWidth);
        EXPECT_EQ(c.size, bm.bmHeight);
        // GetIconInfo hands back bitmaps that the caller must delete.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

TEST_F(MainWindowFixture, ControlsMatchTheDefinition)
{
    // The controls as the definition creates them, before any skin binding.
    ui::destroyButtonSkin();
    ASSERT_TRUE(create());
    EXPECT_NE(0, GetWindowLongPtrA(window, GWL_STYLE) & WS_CLIPCHILDREN);
    struct Expect { Role role; const char* cls; LONG_PTR style; LONG_PTR exStyle; const char* text; };
    // Each expected style lists the bits the definition must set; the mask below decides which
    // other bits may appear beside them.
    const LONG_PTR button = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | BS_MULTILINE |
                            BS_CENTER | BS_VCENTER;
    const LONG_PTR edit = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
    const LONG_PTR list = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VSCROLL |
                          LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT;
    const LONG_PTR label = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    const Expect expected[] = {
        {Role::chooseMapDirButton, "Button", button, 0, "\xB0\xB4\xC5\xA5"},
        {Role::chooseGameDirButton, "Button", button, 0, "\xC9\xE8\xD6\xC3"},
        {Role::mapDirEdit, "Edit", edit, WS_EX_CLIENTEDGE, ""},
        {Role::gameDirEdit, "Edit", edit, WS_EX_CLIENTEDGE, ""},
        {Role::exitButton, "Button", button, 0, "\xB0\xB4\xC5\xA5"},
        {Role::helpButton, "Button", button, 0, "\xB0\xEF\xD6\xFA"},
        {Role::mapDirLabel, "QuenmarkLabel", label, 0, "\xB5\xD8\xCD\xBC\xA3\xBA"},
        {Role::gameDirLabel, "QuenmarkLabel", label, 0, "\xC1\xF7\xD0\xC7\xA3\xBA"},
        {Role::deleteMapButton, "Button", button, 0, "\xC9\xBE\xB3\xFD\xB5\xD8\xCD\xBC"},
        {Role::loadMapButton, "Button", button, 0, "\xD4\xD8\xC8\xEB\xB5\xD8\xCD\xBC"},
        {Role::mapList, "ListBox", list, WS_EX_CLIENTEDGE, ""},
    };
    // GW_CHILD gives the top child in Z order and each GW_HWNDNEXT moves one place down, so the
    // table's order must equal the order of creation.
    HWND child = GetWindow(window, GW_CHILD);
    for (const Expect& e : expected) {
        // kControls is indexed by the integer value of a Role.
        const ControlDef& def = kControls[static_cast<int>(e.role)];
        HWND hwnd = ctl(e.role);
        SCOPED_TRACE(def.name);
        ASSERT_TRUE(hwnd);
        EXPECT_EQ(hwnd, child) << "Z order follows the definition";
        child = GetWindow(child, GW_HWNDNEXT);
        EXPECT_EQ(0, lstrcmpiA(e.cls, className(hwnd).c_str())) << className(hwnd);
        // An empty list box hides its scroll bar, so WS_VSCROLL is not checked.
        const LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE) | (e.style & WS_VSCROLL);
        // The actual style is masked to the expected bits plus a set of unwanted ones, so
        // unrelated bits are ignored; a list with LBS_SORT, for example, would keep that bit after
        // masking and fail the comparison.
        EXPECT_EQ(e.style, style & (e.style | WS_BORDER | WS_DISABLED | LBS_SORT | ES_READONLY |
                                    ES_NOHIDESEL | ES_PASSWORD | ES_NUMBER | LBS_MULTIPLESEL |
                                    LBS_EXTENDEDSEL))
            << std::hex << style;
        if (def.kind == ControlKind::Button) {
            // BS_PUSHBUTTON is zero, so the type bits must name no other kind of button.
            EXPECT_EQ(BS_PUSHBUTTON, style & BS_TYPEMASK);
        }
        EXPECT_EQ(e.exStyle, GetWindowLongPtrA(hwnd, GWL_EXSTYLE));
        EXPECT_EQ(e.text, windowText(hwnd));
        RECT rc = rectInParent(hwnd);
        EXPECT_EQ(def.x, rc.left);
        EXPECT_EQ(def.y, rc.top);
        EXPECT_EQ(def.width, rc.right - rc.left);
        EXPECT_EQ(def.height, rc.bottom - rc.top);
        // Labels belong to the program's own class and are not asked for their font.
        if (def.kind != ControlKind::Label) {
            EXPECT_EQ(reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT)),
                      SendMessageA(hwnd, WM_GETFONT, 0, 0));
        }
    }
    EXPECT_EQ(nullptr, child) << "no further children";

    // The list's items are one pixel taller than a plain list box's.
    HWND plain = CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 0, 50, 50, window, nullptr, nullptr, nullptr);
    SendMessageA(plain, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    EXPECT_EQ(SendMessageA(plain, LB_GETITEMHEIGHT, 0, 0) + 1,
              SendMessageA(ctl(Role::mapList), LB_GETITEMHEIGHT, 0, 0));
    DestroyWindow(plain);
    // The list starts empty, so nothing is selected.
    EXPECT_EQ(LB_ERR, SendMessageA(ctl(Role::mapList), LB_GETCURSEL, 0, 0));
    EXPECT_EQ(0x7FFFFFFE, SendMessageA(ctl(Role::gameDirEdit), EM_GETLIMITTEXT, 0, 0));
}

namespace {
// Captures, from inside the created event, whether the main window was visible yet and how many
// controls carry WS_VISIBLE.
struct CreationProbe {
    static inline bool windowVisible = true;
    static inline int controlsVisible = 0;
    static inline int runs = 0;
    static void created()
    {
        ++runs;
        windowVisible = IsWindowVisible(mainWindow());
        controlsVisible = 0;
        // The style bit is read instead of IsWindowVisible, which reports false for every child
        // while its parent is hidden.
        for (const ControlDef& def : kControls)
            if (GetWindowLongPtrA(control(def.role), GWL_STYLE) & WS_VISIBLE) ++controlsVisible;
    }
};
}  // namespace

TEST_F(MainWindowFixture, CreatedEventRunsOnceBeforeTheWindowShows)
{
    // The probe is installed before create(), so it sees the state at the moment the event fires;
    // runs must then be exactly one.
    events().created = CreationProbe::created;
    ASSERT_TRUE(create());
    EXPECT_EQ(1, CreationProbe::runs);
    EXPECT_FALSE(CreationProbe::windowVisible);
    EXPECT_EQ(kControlCount, CreationProbe::controlsVisible);
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(MainWindowFixture, EditBoxesAndListStayBlackOnWhite)
{
    ASSERT_TRUE(create());
    // Whatever the system colours are, the answer sets them explicitly.
    struct Case { Role role; UINT msg; };
    for (Case c : {Case{Role::gameDirEdit, WM_CTLCOLOREDIT}, Case{Role::mapDirEdit, WM_CTLCOLOREDIT},
                   Case{Role::mapList, WM_CTLCOLORLISTBOX}}) {
        // The DC starts with colours that are neither black nor white, which shows whether the
        // handler really set both.
        HDC dc = CreateCompatibleDC(nullptr);
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkColor(dc, RGB(4, 5, 6));
        HBRUSH brush = reinterpret_cast<HBRUSH>(
            SendMessageA(window, c.msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(ctl(c.role))));
        EXPECT_EQ(RGB(0, 0, 0), GetTextColor(dc));
        EXPECT_EQ(RGB(255, 255, 255), GetBkColor(dc));
        LOGBRUSH lb = {};
        // GetObjectA fails unless the returned handle is a live brush.
        ASSERT_TRUE(GetObjectA(brush, sizeof(lb), &lb));
        EXPECT_EQ(static_cast<UINT>(BS_SOLID), lb.lbStyle);
        EXPECT_EQ(RGB(255, 255, 255), lb.lbColor);
        DeleteDC(dc);
    }
}

TEST_F(MainWindowFixture, PaintsBackgroundAndBlackLabels)
{
    ASSERT_TRUE(create());
    // RDW_UPDATENOW paints the window and all of its children before returning; the pump then
    // handles anything the filter posts.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pumpThroughFilterFor(50);

    // The same picture stretched the same way, drawn by the test.
    HBITMAP picture = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101),
                                                      IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_TRUE(picture);
    HDC screen = GetDC(window);
    HDC expected = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 311, 274);
    HGDIOBJ oldCanvas = SelectObject(expected, canvas);
    HDC source = CreateCompatibleDC(screen);
    HGDIOBJ oldPicture = SelectObject(source, picture);
    // The brush origin is set after HALFTONE is chosen, as that mode requires, so the test's
    // stretch of resource 101 can be compared pixel by pixel with the window's.
    SetStretchBltMode(expected, HALFTONE);
    SetBrushOrgEx(expected, 0, 0, nullptr);
    // The whole 256 by 256 source is stretched over the 311 by 274 client area.
    StretchBlt(expected, 0, 0, 311, 274, source, 0, 0, 256, 256, SRCCOPY);

    // Points of bare background, away from every control.
    const POINT background[] = {{5, 5}, {150, 5}, {120, 110}, {60, 165}, {150, 230}, {300, 268}, {185, 140}};
    for (POINT p : background)
        EXPECT_EQ(GetPixel(expected, p.x, p.y), GetPixel(screen, p.x, p.y)) << p.x << "," << p.y;

    // Labels: black boxes with some white text.
    for (Role role : {Role::gameDirLabel, Role::mapDirLabel}) {
        const ControlDef& def = kControls[static_cast<int>(role)];
        int black = 0, white = 0;
        // Every pixel in a label's rectangle is counted; more than ten white pixels show that text
        // was drawn, and any colour other than pure black or white breaks the sum below.
        for (int y = def.y; y < def.y + def.height; ++y)
            for (int x = def.x; x < def.x + def.width; ++x) {
                COLORREF c = GetPixel(screen, x, y);
                if (c == RGB(0, 0, 0)) ++black;
                else if (c == RGB(255, 255, 255)) ++white;
            }
        EXPECT_GT(white, 10) << def.name;
        EXPECT_EQ(def.width * def.height, black + white) << def.name << " is pure black and white";
    }
    SelectObject(source, oldPicture);
    SelectObject(expected, oldCanvas);
    DeleteDC(source);
    DeleteDC(expected);
    DeleteObject(canvas);
    DeleteObject(picture);
    ReleaseDC(window, screen);
}

TEST_F(MainWindowFixture, PressOnBackgroundOrLabelStartsAMove)
{
    ASSERT_TRUE(create());
    struct Case { HWND target; bool dropped; bool moves; const char* what; };
    const Case cases[] = {
        {window, false, true, "background"},
        {ctl(Role::gameDirLabel), true, true, "game label"},
        {ctl(Role::mapDirLabel), true, true, "map label"},
        {ctl(Role::gameDirEdit), false, false, "edit"},
        {ctl(Role::mapList), false, false, "list"},
        {ctl(Role::loadMapButton), false, false, "button"},
        {ctl(Role::chooseMapDirButton), false, false, "plus button"},
    };
    for (const Case& c : cases) {
        MSG drain;
        // Clearing any queued WM_NCLBUTTONDOWN first means the peek below sees only what this
        // press posted.
        while (PeekMessageA(&drain, nullptr, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE)) {}
        // A press at client point (3,3) of each target, handed straight to the filter.
        MSG msg = {c.target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3), GetTickCount(), {0, 0}};
        // The filter returns true only when it swallows the press: label presses are swallowed,
        // the background press goes on to the window, and both post a move request.
        EXPECT_EQ(c.dropped, preTranslateMessage(msg)) << c.what;
        MSG posted;
        // The request is looked for in the main window's queue only, and must carry HTCAPTION with
        // lParam 0.
        const bool got = PeekMessageA(&posted, window, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE);
        EXPECT_EQ(c.moves, got) << c.what;
        if (got) {
            EXPECT_EQ(static_cast<WPARAM>(HTCAPTION), posted.wParam);
            EXPECT_EQ(0, posted.lParam);
        }
    }
}

namespace {
void pressTab(bool shift)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    // Only the shift entry of this thread's key state changes; the high bit 0x80 means held.
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG msg = {GetFocus(), WM_KEYDOWN, VK_TAB, 0, GetTickCount(), {0, 0}};
    // The filter must consume every Tab itself.
    EXPECT_TRUE(preTranslateMessage(msg));
}
}  // namespace

TEST_F(MainWindowFixture, TabAndShiftTabWalkTheReversedDefinition)
{
    ASSERT_TRUE(create());
    pumpThroughFilterFor(20);
    EXPECT_EQ(ctl(Role::mapList), GetFocus()) << "focus starts on the (empty) list";

    // Tab walks the definition in reverse and skips both labels, which lack WS_TABSTOP; the list
    // sits at both ends, so the ninth step checks the wrap back to it.
    const Role forward[] = {Role::mapList, Role::loadMapButton, Role::deleteMapButton, Role::helpButton,
                            Role::exitButton, Role::gameDirEdit, Role::mapDirEdit,
                            Role::chooseGameDirButton, Role::chooseMapDirButton, Role::mapList};
    for (std::size_t i = 1; i < std::size(forward); ++i) {
        pressTab(false);
        EXPECT_EQ(ctl(forward[i]), GetFocus()) << "tab step " << i;
    }
    // Shift+Tab walks the same table backwards, each step landing on the entry before.
    for (std::size_t i = std::size(forward) - 1; i > 0; --i) {
        pressTab(true);
        EXPECT_EQ(ctl(forward[i - 1]), GetFocus()) << "shift+tab step " << i;
    }
    // One more Shift+Tab from the list wraps around to the last control of the forward order.
    pressTab(true);
    EXPECT_EQ(ctl(Role::chooseMapDirButton), GetFocus()) << "shift+tab wraps from the list";
}

TEST_F(MainWindowFixture, FocusComesBackAfterDeactivation)
{
    ASSERT_TRUE(create());
    pumpThroughFilterFor(20);
    SetFocus(ctl(Role::gameDirEdit));
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                 nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(other);
    pumpThroughFilterFor(20);
    // While another window is active, the edit no longer has the focus.
    EXPECT_NE(ctl(Role::gameDirEdit), GetFocus());
    SetActiveWindow(window);
    pumpThroughFilterFor(20);
    // Reactivation must put the focus back on the edit that had it, not on the list where it
    // starts.
    EXPECT_EQ(ctl(Role::gameDirEdit), GetFocus());
    DestroyWindow(other);
}

TEST_F(MainWindowFixture, EnterEscAndF1DoNothingOfTheirOwn)
{
    ASSERT_TRUE(create());
    pumpThroughFilterFor(20);
    for (WPARAM key : {VK_ESCAPE, VK_RETURN, VK_F1}) {
        // Keys are posted to the focused control so they pass through the filter like real
        // keystrokes; lParam 0xC0000001 marks the release of a key that was down, with a repeat
        // count of one.
        PostMessageA(GetFocus(), WM_KEYDOWN, key, 0);
        PostMessageA(GetFocus(), WM_KEYUP, key, 0xC0000001);
        pumpThroughFilterFor(30);
        EXPECT_TRUE(IsWindow(window)) << key;
        // The window still exists and the focus has not left the list.
        EXPECT_EQ(ctl(Role::mapList), GetFocus()) << key;
    }
}

TEST_F(MainWindowFixture, CloseDestroysTheWindowAndEndsTheLoop)
{
    static int changes = 0;
    events().mapDirTextChanged = [] { ++changes; };
    ASSERT_TRUE(create());
    // Reset after create, so only changes made during the close are counted.
    changes = 0;
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(nullptr, mainWindow());
    MSG msg;
    // WM_QUIT stays in this thread's queue, and its wParam 0 is the exit code.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(0u, msg.wParam);
    EXPECT_FALSE(ui::handlersEnabled()) << "no handler runs once the ending began";
    EXPECT_EQ(0, changes);
}

// What the window made for itself goes with it.
TEST_F(MainWindowFixture, TheWindowsIconsAndListMenuGoWithIt)
{
    ASSERT_TRUE(create());
    const HICON big = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0));
    const HICON small = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0));
    const HMENU menu = listMenu();
    ICONINFO info = {};
    // The handle is checked as a live icon first; the bitmaps GetIconInfo returns are deleted
    // straight away.
    ASSERT_TRUE(GetIconInfo(big, &info));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    ASSERT_TRUE(IsMenu(menu));
    DestroyWindow(window);
    for (HICON icon : {big, small}) {
        // GetIconInfo fails on an icon that has been destroyed.
        EXPECT_FALSE(GetIconInfo(icon, &info)) << "the icon was destroyed";
    }
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_EQ(nullptr, listMenu());
}

// Run as administrator, the window would get no drop from a normal
// Explorer unless it lets the messages of a drop through. Under Wine the
// filter exists and lets everything through, so what can be seen here is
// that it is found and takes all three messages.
TEST_F(MainWindowFixture, LetsADropFromAProgramWithoutAdministratorRightsThrough)
{
    ASSERT_TRUE(create());
    // letDropsThrough returns how many of the three drop messages it let through.
    EXPECT_EQ(3, letDropsThrough(window));
}
