// Type to find in the real map list: characters, input-method characters,
// pastes and keys sent to the list as the system sends them, the
// selection and the tip window read back through the API (its text as GBK
// bytes).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/main_window_fixture.h"
#include "ui/controls/events.h"
#include "ui/list/list_find.h"
#include "ui/list/map_list.h"

using namespace ui;
using testing_support::pumpThroughFilterFor;
using testing_support::pumpThroughFilterUntil;

namespace {

// 淺 is 9C 5C and 亅 is 81 7C: their trail bytes are "\" and "|".
const std::string kShallow = "\x9C\x5C";
const std::string kHook = "\x81\x7C";

// Counts calls from any of the four map command events; the tests expect it to stay at zero, so
// any load, delete, double-click or refresh set off by typing shows up as a nonzero count.
struct Commands {
    // Static so the plain function pointer count can reach it, and reset in SetUp because its
    // value outlives each test.
    static inline int raised = 0;
    static void count() { ++raised; }
};

class ListFindTest : public MainWindowFixture {
protected:
    // The command events are hooked before create(), so no command raised once the window exists
    // goes uncounted; focus is put on the list and messages are pumped briefly so every later
    // SendMessageA goes to a list that already holds the focus.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Typing must never run a map command.
        Commands::raised = 0;
        events().loadClicked = Commands::count;
        events().deleteClicked = Commands::count;
        events().listDoubleClicked = Commands::count;
        events().refreshSelected = Commands::count;
        ASSERT_TRUE(create());
        list = ctl(Role::mapList);
        SetForegroundWindow(window);
        SetFocus(list);
        pumpThroughFilterFor(20);
    }
    void TearDown() override
    {
        // setShift writes the thread's keyboard state, which lasts past the test, so a failed
        // assertion between setting and clearing Shift could otherwise leave it down for the next
        // test.
        setShift(false);
        MainWindowFixture::TearDown();
    }

    // Replaces every entry and selects an index; tests also call it midway, where a refill ends a
    // find in progress.
    void fill(const std::vector<std::string>& names, int selected)
    {
        maplist::clear();
        for (const std::string& name : names) maplist::add(name);
        maplist::select(selected);
    }
    // Byte by byte, as an ANSI window gets typed text: a double-byte
    // character comes as its lead byte, then its trail byte.
    void type(const std::string& text)
    {
        for (char byte : text) SendMessageA(list, WM_CHAR, static_cast<unsigned char>(byte), 1);
    }
    // WM_IME_CHAR carries a double-byte character whole in wParam, lead byte high and trail byte
    // low, so lead 0x9C and trail 0x5C pack to 0x9C5C; a one-byte string sends that byte alone.
    void imeChar(const std::string& character)
    {
        const auto lead = static_cast<unsigned char>(character[0]);
        const auto trail = character.size() > 1 ? static_cast<unsigned char>(character[1]) : 0;
        const WPARAM packed = character.size() > 1 ? (lead << 8 | trail) : lead;
        SendMessageA(list, WM_IME_CHAR, packed, 1);
    }
    // Changes only the Shift entry and sends no input, so code that reads the key state while
    // handling a sent WM_KEYDOWN sees Shift down.
    static void setShift(bool down)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    // Returns what the list answers to WM_KEYDOWN; the tests expect 0, the value a window returns
    // once it has handled the key, and Shift is released before returning so each step starts
    // unshifted.
    LRESULT key(WPARAM vk, bool shift = false)
    {
        setShift(shift);
        const LRESULT result = SendMessageA(list, WM_KEYDOWN, vk, 1);
        setShift(false);
        return result;
    }
    HWND tip() const { return listfind::tipWindow(); }
    bool tipShown() const { return tip() && IsWindowVisible(tip()); }
    std::string tipText() const
    {
        // A sentinel rather than an empty string, so a missing tip fails with a readable message;
        // GetWindowTextA reads at most 255 bytes in the ANSI code page.
        if (!tip()) return "(no tip window)";
        char text[256] = {};
        GetWindowTextA(tip(), text, sizeof(text));
        return text;
    }
    int selection() const { return maplist::selection(); }
    int childCount() const
    {
        int n = 0;
        // Counts only the main window's direct children, which is how the tests show the tip is
        // not one of them.
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++n;
        return n;
    }

    HWND list = nullptr;
};

TEST_F(ListFindTest, PinyinInitialsSelectTheMapAndTheTipCountsTheMatches)
{
    // "b" matches indexes 1, 2 and 3: the two names starting with 冰 and the literal "b", giving
    // the count 3, while selection 0 does not match, so it moves to 1; "bxwg" then keeps the two
    // names whose initials run b-x-w-g.
    fill({"火焰之地", "冰雪王国", "b", "冰雪王国2"}, 0);
    HWND focus = GetFocus();
    HWND active = GetActiveWindow();
    ASSERT_EQ(list, focus);

    type("b");
    EXPECT_EQ(1, selection()) << "冰 reads bing; the list box's own search would have taken \"b\"";
    EXPECT_EQ("查找：b（3 张）", tipText());
    type("xwg");
    EXPECT_EQ(1, selection());
    EXPECT_EQ("查找：bxwg（2 张）", tipText());
    EXPECT_EQ("bxwg", listfind::query());

    ASSERT_TRUE(tipShown());
    EXPECT_EQ(focus, GetFocus()) << "the tip takes no focus";
    EXPECT_EQ(active, GetActiveWindow()) << "the tip is never activated";
    EXPECT_EQ(0, Commands::raised) << "typing runs no command";

    // A top-level pop-up owned by the main window, not one of its children.
    const LONG_PTR style = GetWindowLongPtrA(tip(), GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrA(tip(), GWL_EXSTYLE);
    EXPECT_EQ(0, style & WS_CHILD);
    EXPECT_NE(0, style & WS_POPUP);
    EXPECT_NE(0, exStyle & WS_EX_NOACTIVATE);
    EXPECT_NE(0, exStyle & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(IsChild(window, tip()));
    EXPECT_EQ(GetDesktopWindow(), GetAncestor(tip(), GA_PARENT));
    EXPECT_EQ(window, GetWindow(tip(), GW_OWNER));
    EXPECT_EQ(11, childCount()) << "the window keeps exactly its eleven controls";
    // A pop-up that answered MA_ACTIVATE here, or anything but HTTRANSPARENT to the hit test,
    // would take clicks meant for the list.
    EXPECT_EQ(MA_NOACTIVATE, SendMessageA(tip(), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(window),
                                          MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));
    EXPECT_EQ(HTTRANSPARENT, SendMessageA(tip(), WM_NCHITTEST, 0, 0)) << "clicks go through it";

    // Beside the list: below or above it, its right edge on the list's.
    RECT listRect, tipRect;
    GetWindowRect(list, &listRect);
    GetWindowRect(tip(), &tipRect);
    EXPECT_TRUE(tipRect.top >= listRect.bottom || tipRect.bottom <= listRect.top);
    EXPECT_EQ(listRect.right, tipRect.right);
}

TEST_F(ListFindTest, EnterAndF3GoToTheNextMatchShiftF3ToTheOneBeforeRoundTheList)
{
    // "b" matches indexes 0, 2 and 4; from 0, Enter and F3 step to 2, then 4, then wrap to 0, and
    // Shift+F3 wraps back to 4, then 2, then 0, while the match count in the tip stays at 3.
    fill({"冰雪王国", "沙漠", "冰雪2", "火焰", "冰山"}, 0);
    type("b");
    EXPECT_EQ(0, selection()) << "the selected map still matches and stays";
    EXPECT_EQ("查找：b（3 张）", tipText());
    struct Step {
        const char* what;
        WPARAM key;
        bool shift;
        int selected;
    } steps[] = {
        {"Enter", VK_RETURN, false, 2},     {"F3", VK_F3, false, 4},
        {"F3 round the end", VK_F3, false, 0}, {"Shift+F3 round the start", VK_F3, true, 4},
        {"Shift+F3", VK_F3, true, 2},       {"Shift+F3 again", VK_F3, true, 0},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(0, key(step.key, step.shift)) << step.what;
        EXPECT_EQ(step.selected, selection()) << step.what;
        EXPECT_EQ("查找：b（3 张）", tipText()) << step.what;
    }
    EXPECT_EQ(0, Commands::raised) << "Enter loads nothing";
}

TEST_F(ListFindTest, NoMatchSaysSoAndKeepsTheSelectionBackspaceEdits)
{
    // "b" matches 1 and 2 and moves the selection from 0 to 1, and "bx" matches only 1; each
    // backspace comes as WM_CHAR 0x08, and the count is worked out again for the shorter query.
    fill({"沙漠", "冰雪王国", "冰山"}, 0);
    type("bxz");
    EXPECT_EQ(1, selection()) << "\"bx\" moved it; \"bxz\" matches nothing and leaves it";
    EXPECT_EQ("查找：bxz（没有找到）", tipText());
    type("\b");
    EXPECT_EQ("查找：bx（1 张）", tipText());
    EXPECT_EQ(1, selection());
    type("\b");
    EXPECT_EQ("查找：b（2 张）", tipText());
    EXPECT_EQ(1, selection());
    type("\b");
    EXPECT_FALSE(tipShown()) << "the last character taken back ends the find";
    EXPECT_EQ("", listfind::query());

    // A new query whose first character matches nothing leaves the selection at 1, where the
    // earlier find put it.
    type("zz");
    EXPECT_EQ(1, selection()) << "a query that never matched moves nothing";
    EXPECT_EQ("查找：zz（没有找到）", tipText());
}

TEST_F(ListFindTest, EscEndsTheFindAndF3TakesTheLastQueryUpAgain)
{
    // The selected 沙漠 at 1 does not match "b", so the search goes on from there to 冰山 at 2; Esc
    // clears the query shown, but F3 still finds "b" and wraps from 2 to 0.
    fill({"冰雪王国", "沙漠", "冰山"}, 1);
    type("b");
    EXPECT_EQ(2, selection());
    EXPECT_EQ(0, key(VK_ESCAPE));
    EXPECT_FALSE(tipShown());
    EXPECT_EQ("", listfind::query());

    key(VK_RETURN);
    EXPECT_EQ(2, selection()) << "Enter after the find is the list's own again";
    EXPECT_FALSE(tipShown());

    key(VK_F3);
    EXPECT_EQ(0, selection()) << "F3 takes \"b\" up again and goes on round the list";
    EXPECT_TRUE(tipShown());
    EXPECT_EQ("查找：b（2 张）", tipText());

    // A new character after the end starts a new query.
    key(VK_ESCAPE);
    type("s");
    EXPECT_EQ("查找：s（2 张）", tipText()) << "沙漠 and 冰山 (shan)";
    EXPECT_EQ(1, selection());
}

TEST_F(ListFindTest, ASecondWithoutTypingEndsTheFind)
{
    fill({"冰雪王国", "沙漠"}, 0);
    type("sm");
    ASSERT_TRUE(tipShown());
    // Waits up to five seconds with messages pumped, so the tip has to be hidden by a timer and
    // not by a further message from the test.
    EXPECT_TRUE(pumpThroughFilterUntil([this] { return !tipShown(); }, 5000));
    EXPECT_EQ("", listfind::query());
    EXPECT_EQ(1, selection()) << "the selection stays where the find left it";
    type("b");
    EXPECT_EQ("查找：b（1 张）", tipText()) << "the next character starts a new query";
}

TEST_F(ListFindTest, ChineseArrivesThroughTheInputMethodOrAsTwoBytes)
{
    fill({"沙漠", "冰雪王国", "冰山", "火焰之地"}, 0);
    imeChar("冰");
    imeChar("雪");
    EXPECT_EQ("查找：冰雪（1 张）", tipText());
    EXPECT_EQ(1, selection());
    key(VK_ESCAPE);

    type("火");  // two WM_CHARs: lead, then trail
    EXPECT_EQ("查找：火（1 张）", tipText());
    EXPECT_EQ(3, selection());
    // After 火 the query holds the character and then the initial y, and 火焰之地 still matches.
    imeChar("y");  // a single-byte character through the input method
    EXPECT_EQ("查找：火y（1 张）", tipText());
    key(VK_ESCAPE);

    // A lead byte followed by a control character is dropped, not joined.
    type(std::string("\xB1") + "\b");
    EXPECT_FALSE(tipShown());
    type("s");
    EXPECT_EQ("查找：s（2 张）", tipText());
}

TEST_F(ListFindTest, CtrlVPastesTheClipboardsFirstLine)
{
    fill({"沙漠", "冰雪王国", "冰山"}, 0);
    const std::string text = "雪王\r\nsecond line";
    {
        ASSERT_TRUE(OpenClipboard(window));
        EmptyClipboard();
        // SetClipboardData takes a GMEM_MOVEABLE block, and the clipboard then owns it, so it is
        // not freed here.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    }
    // Ctrl+V comes as WM_CHAR 0x16, and only the text before the first CR LF goes into the query.
    type("\x16");  // Ctrl+V
    EXPECT_EQ("查找：雪王（1 张）", tipText());
    EXPECT_EQ(1, selection());
    SendMessageA(list, WM_PASTE, 0, 0);
    EXPECT_EQ("查找：雪王雪王（没有找到）", tipText()) << "a paste while typing adds to the query";
    EXPECT_EQ(1, selection());
}

TEST_F(ListFindTest, TrailBytes5CAnd7CAreNotBackslashOrBar)
{
    // Index 2 is selected and holds no backslash or bar, so a match on a trail byte inside index 0
    // or 1 would move the selection; the query is typed as two WM_CHARs that must join into one
    // character to match index 0.
    fill({kShallow + "色地图", kHook + "地图", "a b"}, 2);
    type("\\");
    EXPECT_EQ("查找：\\（没有找到）", tipText());
    EXPECT_EQ(2, selection());
    key(VK_ESCAPE);
    type("|");
    EXPECT_EQ("查找：|（没有找到）", tipText());
    EXPECT_EQ(2, selection());
    key(VK_ESCAPE);
    type(kShallow);
    EXPECT_EQ("查找：" + kShallow + "（1 张）", tipText());
    EXPECT_EQ(0, selection());
}

TEST_F(ListFindTest, AnEmptyLibraryAndALibraryOfOneMap)
{
    // With no entries the selection is -1, and F3 in either direction leaves it there.
    fill({}, 0);
    type("b");
    EXPECT_EQ("查找：b（没有找到）", tipText());
    EXPECT_EQ(-1, selection());
    key(VK_F3);
    key(VK_F3, true);
    EXPECT_EQ(-1, selection());
    key(VK_ESCAPE);

    fill({"冰雪王国"}, 0);
    type("bx");
    EXPECT_EQ("查找：bx（1 张）", tipText());
    EXPECT_EQ(0, selection());
    key(VK_F3);
    EXPECT_EQ(0, selection()) << "round the list back to the one map";
    key(VK_F3, true);
    EXPECT_EQ(0, selection());
}

TEST_F(ListFindTest, LongNamesAndAQueryKeptShortAtAWholeCharacter)
{
    // The 冰雪王国 in the middle of a 508-byte name is still found, and names made only of digits or
    // only of symbols match typed characters.
    const std::string longName = std::string(300, 'x') + "冰雪王国" + std::string(200, 'y');
    fill({"沙漠", longName, "1234", "!!!"}, 0);
    type("bxwg");
    EXPECT_EQ(1, selection());
    EXPECT_EQ("查找：bxwg（1 张）", tipText());
    key(VK_ESCAPE);
    type("23");
    EXPECT_EQ(2, selection()) << "a name of digits only";
    key(VK_ESCAPE);
    type("!");
    EXPECT_EQ(3, selection()) << "a name of symbols only";
    key(VK_ESCAPE);

    type("a");
    // "a" plus forty two-byte characters is 81 bytes; at a 64-byte cap, "a" and 31 characters make
    // 63, and a 32nd would need 65, so it is dropped whole and not cut in half.
    for (int i = 0; i < 40; ++i) type("冰");
    const std::string query = listfind::query();
    EXPECT_EQ(63u, query.size()) << "64 bytes at most, and a character is never cut";
    EXPECT_EQ("a", query.substr(0, 1));
}

TEST_F(ListFindTest, ChangedEntriesEndTheFindAndAreSearchedNextTime)
{
    fill({"冰雪王国", "沙漠"}, 0);
    type("sm");
    EXPECT_EQ(1, selection());
    fill({"北京", "上海", "深圳"}, 0);
    EXPECT_FALSE(tipShown()) << "a refresh ends the find";
    type("sh");
    EXPECT_EQ(1, selection());
    EXPECT_EQ("查找：sh（1 张）", tipText());
    // LB_DELETESTRING sent straight to the list removes 上海, leaving 北京 and 深圳, and the next
    // character starts a new query over the two names that are left.
    SendMessageA(list, LB_DELETESTRING, 1, 0);
    type("s");
    EXPECT_EQ("查找：s（1 张）", tipText()) << "深圳 is left";
    EXPECT_EQ(1, selection());
}

TEST_F(ListFindTest, TheListsOwnKeysAndClicksStayTheirsAndEndTheFind)
{
    fill({"冰雪王国", "沙漠", "冰山", "火焰"}, 0);
    type("b");
    EXPECT_EQ(0, selection());
    // Down is still handled by the list box itself, and it also ends the find, as End and Home do
    // after it.
    EXPECT_EQ(0, key(VK_DOWN));
    EXPECT_EQ(1, selection()) << "Down moves by one, as the list box does";
    EXPECT_FALSE(tipShown());
    key(VK_END);
    EXPECT_EQ(3, selection());
    key(VK_HOME);
    EXPECT_EQ(0, selection());

    type("h");
    EXPECT_EQ(3, selection());
    SetFocus(ctl(Role::loadMapButton));
    EXPECT_FALSE(tipShown()) << "the focus leaving ends the find";
    SetFocus(list);
    type("s");
    EXPECT_TRUE(tipShown());
    // The click at (5,5) lands on the first item, so the list box selects 0 as a plain click
    // always did, and no command is raised.
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(tipShown()) << "a click ends the find";
    EXPECT_EQ(0, selection()) << "and selects what it hit, as before";
    EXPECT_EQ(0, Commands::raised);
}

}  // namespace
