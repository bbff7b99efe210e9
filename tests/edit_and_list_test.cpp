/*
 * Tests the main window's edit boxes and map list by sending window messages to their controls and
 * counting the calls that reach the handlers set in events(). TextEvents keeps its counts and the
 * last game-folder text in static members, so plain function handlers can update them. EditBoxTest
 * wires those handlers in before create() and zeroes the counts afterwards. Each test finds a
 * control through ctl(Role), drives it, and checks the counts, the selection and the list
 * contents.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "support/main_window_fixture.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/events.h"
#include "ui/list/map_list.h"

using namespace ui;

namespace {
struct TextEvents {
    static inline int game = 0;
    static inline int map = 0;
    static inline std::string lastGameText;
    static void onGame()
    {
        ++game;
        // Reads the box from inside the handler, so the check on lastGameText proves the new text
        // is already in place when the event fires.
        lastGameText = editText(Role::gameDirEdit);
    }
    static void onMap() { ++map; }
};
}  // namespace

class EditBoxTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        events().gameDirTextChanged = TextEvents::onGame;
        events().mapDirTextChanged = TextEvents::onMap;
        ASSERT_TRUE(create());
        // Zeroed after create(), so any text events raised while the window is built are not
        // counted.
        TextEvents::game = TextEvents::map = 0;
    }
};

TEST_F(EditBoxTest, ProgramSetRaisesExactlyOneEventAfterTheTextIsIn)
{
    struct Step { const char* text; };
    // Each text is set twice: a set that leaves the text unchanged must still raise its one event,
    // so expected climbs by one on every pass.
    const char* texts[] = {"C:\\游戏", "C:\\游戏", "", ""};
    int expected = 0;
    for (const char* text : texts) {
        setEditText(Role::gameDirEdit, text);
        ++expected;
        EXPECT_EQ(expected, TextEvents::game) << "set to '" << text << "'";
        EXPECT_EQ(text, TextEvents::lastGameText);
    }
    EXPECT_EQ(0, TextEvents::map) << "the other box stays quiet";
}

TEST_F(EditBoxTest, EveryUserChangeRaisesOneEvent)
{
    HWND edit = ctl(Role::mapDirEdit);
    SetFocus(edit);
    // One WM_CHAR per character: "D:\maps" is 7 characters, so 7 events.
    for (char c : std::string("D:\\maps")) SendMessageA(edit, WM_CHAR, c, 1);
    EXPECT_EQ(7, TextEvents::map);
    EXPECT_EQ("D:\\maps", editText(Role::mapDirEdit));
    // Backspace removes the last character, "D:\map", and counts as the eighth change.
    SendMessageA(edit, WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(8, TextEvents::map);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    // Replacing the whole selection is a single change and raises one event, not one per
    // character.
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("E:\\x"));
    EXPECT_EQ(9, TextEvents::map);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    EXPECT_EQ(10, TextEvents::map) << "a change made outside setEditText counts as the user's";
    EXPECT_EQ(0, TextEvents::game);
}

TEST_F(EditBoxTest, ListOperations)
{
    namespace ml = maplist;
    EXPECT_EQ(0, ml::count());
    EXPECT_EQ(-1, ml::selection());
    // add returns the new row's index; rows are appended, not sorted, so 乙 stays before 甲.
    EXPECT_EQ(0, ml::add("乙"));
    EXPECT_EQ(1, ml::add("甲"));
    EXPECT_EQ(2, ml::add("b"));
    EXPECT_EQ(3, ml::add("a"));
    EXPECT_EQ("乙", ml::text(0)) << "entries keep the order they were added in";
    EXPECT_EQ("甲", ml::text(1));
    EXPECT_EQ("a", ml::text(3));
    EXPECT_EQ(0, SendMessageA(ctl(Role::mapList), LB_GETITEMDATA, 2, 0));
    // Indexes outside 0..count-1 give an empty text instead of failing.
    for (int index : {-1, 4, 100}) EXPECT_EQ("", ml::text(index)) << index;

    ml::select(2);
    EXPECT_EQ(2, ml::selection());
    for (int index : {-1, 4, -7}) {
        ml::select(index);
        EXPECT_EQ(2, ml::selection()) << "selecting " << index << " changes nothing";
    }
    // Removing row 0 moves every later row up by one, leaving 3 rows with 甲 first.
    ml::remove(0);
    EXPECT_EQ(3, ml::count());
    EXPECT_EQ("甲", ml::text(0));
    ml::clear();
    EXPECT_EQ(0, ml::count());
    EXPECT_EQ(-1, ml::selection());
}

TEST_F(EditBoxTest, RightPressOnTheListSelectsItsRowRaisesItsEventAndStillReachesTheList)
{
    // Static locals let the lambdas below capture nothing, so they can be stored as plain function
    // handlers.
    static int presses = 0, menuKeys = 0;
    static POINT where;
    static UINT keysSeen;
    static int selectedAtPress = -2;
    events().listRightButtonPressed = [](POINT p, UINT keys) {
        ++presses;
        where = p;
        keysSeen = keys;
        selectedAtPress = maplist::selection();
    };
    events().listMenuKeyPressed = [] { ++menuKeys; };
    maplist::add("one");
    maplist::add("two");
    maplist::select(1);
    HWND list = ctl(Role::mapList);
    // The point (10, 5) lies on row 0, so row 0 becomes selected before the handler runs, even
    // though row 1 was selected.
    SendMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, MAKELPARAM(10, 5));
    SendMessageA(list, WM_RBUTTONUP, MK_SHIFT, MAKELPARAM(10, 5));
    EXPECT_EQ(1, presses);
    EXPECT_EQ(10, where.x);
    EXPECT_EQ(5, where.y);
    EXPECT_EQ(static_cast<UINT>(MK_RBUTTON | MK_SHIFT), keysSeen);
    EXPECT_EQ(0, selectedAtPress) << "the row pressed is selected before the menu names it";
    EXPECT_EQ(0, maplist::selection());

    // Below the last row the selection stays.
    SendMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 95));
    SendMessageA(list, WM_RBUTTONUP, 0, MAKELPARAM(10, 95));
    // A press below the last row still raises the event, making 2 presses, but the selection stays
    // on row 0.
    EXPECT_EQ(2, presses);
    EXPECT_EQ(0, maplist::selection());

    // The scroll bar raises nothing; the keyboard's context menu (no
    // position) raises the menu key's event, a click's (with one) nothing
    // more.
    SendMessageA(list, WM_NCRBUTTONDOWN, HTVSCROLL, MAKELPARAM(0, 0));
    // The position (-1, -1) marks a context menu opened from the keyboard, which raises the
    // menu-key event; the positioned one on the next line raises neither event.
    SendMessageA(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(-1, -1));
    SendMessageA(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(30, 40));
    EXPECT_EQ(2, presses);
    EXPECT_EQ(1, menuKeys);
}

// F5 and Delete in the list raise the refresh and the delete; other keys
// still move the selection as a list box does.
TEST_F(EditBoxTest, TheListsF5AndDeleteKeysRaiseRefreshAndDelete)
{
    static int refreshes = 0, deletes = 0;
    events().listRefreshKeyPressed = [] { ++refreshes; };
    events().listDeleteKeyPressed = [] { ++deletes; };
    maplist::add("one");
    maplist::add("two");
    maplist::select(0);
    HWND list = ctl(Role::mapList);
    SendMessageA(list, WM_KEYDOWN, VK_F5, 1);
    SendMessageA(list, WM_KEYDOWN, VK_DELETE, 1);
    // F5 and Delete raise only their events; Down is left to the list box and moves the selection
    // from 0 to 1.
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(1, refreshes);
    EXPECT_EQ(1, deletes);
    EXPECT_EQ(1, maplist::selection());
    // The delete handler only counts, so both rows remain.
    EXPECT_EQ(2, maplist::count()) << "the keys' handlers, not the list, decide";
}
