// The map card on the real window: the mouse resting on an entry, or
// Space and the context-menu key, show it beside the window; what it says
// of the map; what takes it away; and its worker when the map goes or the
// window closes while it counts.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "record/load_sequence.h"
#include "support/dialogs.h"
#include "support/gdi_objects.h"
#include "support/gdiplus_tools.h"
#include "support/map_fixture.h"
#include "support/record_world.h"
#include "ui/list/map_card.h"
#include "ui/list/map_library.h"

using namespace testing_support;
using namespace ui;

namespace {

// The size line holds this text while the worker is still counting; settled waits until it has
// been replaced.
constexpr char kCounting[] = "正在统计…";

std::string bytesOf(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// EnumChildWindows visits every descendant, not only direct children.
BOOL CALLBACK collectChild(HWND child, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

std::vector<HWND> descendants(HWND parent)
{
    std::vector<HWND> found;
    EnumChildWindows(parent, collectChild, reinterpret_cast<LPARAM>(&found));
    return found;
}

bool cardShown() { return mapCardView().shown; }

HWND list() { return control(Role::mapList); }

void key(WPARAM virtualKey)
{
    // Sent straight to the list, bypassing the filter; 1 is a repeat count of one, and 0xC0000001
    // marks the release of a key that was down.
    SendMessageA(list(), WM_KEYDOWN, virtualKey, 1);
    SendMessageA(list(), WM_KEYUP, virtualKey, 0xC0000001);
}

}  // namespace

class MapCardTest : public MapFixture {
protected:
    // The mouse comes to rest on entry `row`: the pointer is put there (a
    // pointer elsewhere would end the tracking at once), then the list gets
    // the move and the hover as the system sends them.
    void hover(int row)
    {
        SetForegroundWindow(window);
        pumpThroughFilterFor(20);
        const HWND list = ctl(Role::mapList);
        RECT rect;
        ASSERT_NE(LB_ERR, SendMessageA(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect)));
        POINT at = {rect.left + 8, (rect.top + rect.bottom) / 2};
        POINT screen = at;
        ClientToScreen(list, &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageA(list, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        SendMessageA(list, WM_MOUSEHOVER, 0, MAKELPARAM(at.x, at.y));
    }

    // The card once it shows with everything read and counted.
    MapCardView settled()
    {
        // Waits up to ten seconds for a card that is shown, has a state, and is no longer
        // counting.
        pumpThroughFilterUntil([] {
            const MapCardView view = mapCardView();
            return view.shown && !view.state.empty() && view.size != kCounting;
        }, 10000);
        return mapCardView();
    }

    // A map whose description and picture the card shows.
    void makeFullMap(const std::string& name)
    {
        const std::string folder = makeMap(name, {"unit.ini"});
        writeFile(folder + "\\说明.txt", "一张测试地图\r\n两行说明\r\n");
        // A 400 by 300 picture, which the card shows at 200 by 150.
        Pixels pixels(400, 300, opaque(RGB(90, 60, 160)));
        writeFile(folder + "\\preview.png", bytesOf(encodePng(pixels)));
    }
};

TEST_F(MapCardTest, IsAWindowOfItsOwnBesideTheMainWindowMadeOnFirstUseAndNeverFocused)
{
    makeFullMap("甲");
    makeMap("乙");
    ui::refreshMapList();
    WNDCLASSEXA info = {};
    info.cbSize = sizeof(info);
    // The card's window class is registered only when the card is first needed.
    EXPECT_FALSE(GetClassInfoExA(GetModuleHandleA(nullptr), "QuenmarkMapCard", &info))
        << "nothing of the card exists before it is used";
    EXPECT_EQ(nullptr, mapCardView().window);
    const std::vector<HWND> children = descendants(window);
    // The main window's eleven controls, recorded with their places so both can be compared after
    // the card shows.
    ASSERT_EQ(11u, children.size());
    const std::vector<std::string> entries = {maplist::text(0), maplist::text(1)};
    std::vector<RECT> places;
    for (HWND child : children) {
        RECT rect;
        GetWindowRect(child, &rect);
        places.push_back(rect);
    }

    hover(0);
    // Foreground and focus are read after the hover, so the card's appearance must leave both
    // unchanged.
    const HWND foreground = GetForegroundWindow();
    const HWND focus = GetFocus();
    const MapCardView view = settled();
    ASSERT_TRUE(view.shown);
    const HWND card = view.window;
    const LONG_PTR style = GetWindowLongPtrA(card, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrA(card, GWL_EXSTYLE);
    EXPECT_EQ(0, style & WS_CHILD);
    EXPECT_NE(0, style & WS_POPUP);
    EXPECT_EQ(GetDesktopWindow(), GetAncestor(card, GA_PARENT));
    EXPECT_EQ(window, GetWindow(card, GW_OWNER));
    // WS_EX_NOACTIVATE keeps the card from taking activation, and WS_EX_TOOLWINDOW keeps it off
    // the taskbar.
    EXPECT_EQ(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, exStyle & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE));
    EXPECT_EQ(children, descendants(window)) << "the main window keeps its eleven children and no more";
    for (std::size_t i = 0; i < children.size(); ++i) {
        RECT rect;
        GetWindowRect(children[i], &rect);
        EXPECT_TRUE(EqualRect(&places[i], &rect)) << "control " << i << " did not move";
    }
    EXPECT_EQ(foreground, GetForegroundWindow());
    EXPECT_EQ(window, GetActiveWindow());
    EXPECT_EQ(focus, GetFocus());
    EXPECT_EQ(ctl(Role::mapList), GetFocus());
    RECT main, beside;
    GetWindowRect(window, &main);
    GetWindowRect(card, &beside);
    // The card's left edge is at or right of the main window's right edge.
    EXPECT_GE(beside.left, main.right) << "beside the window, not over it";
    EXPECT_EQ(2, maplist::count()) << "the list's contents stay";
    EXPECT_EQ(entries, (std::vector<std::string>{maplist::text(0), maplist::text(1)}));
}

TEST_F(MapCardTest, TheHoverTimeIsSpentReadingTheMapSoTheCardShowsAtTheHover)
{
    makeFullMap("甲");
    ui::refreshMapList();
    // A long hover time, so the system's own hover stays away meanwhile.
    UINT hoverTime = 0;
    SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &hoverTime, 0);
    SystemParametersInfoA(SPI_SETMOUSEHOVERTIME, 5000, nullptr, 0);
    SetForegroundWindow(window);
    pumpThroughFilterFor(20);
    const HWND list = ctl(Role::mapList);
    RECT rect;
    SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect));
    POINT at = {rect.left + 8, (rect.top + rect.bottom) / 2}, screen = at;
    ClientToScreen(list, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageA(list, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    // A second of pumping without any hover: the map may be read meanwhile, but the card must not
    // show.
    pumpThroughFilterFor(1000);
    EXPECT_FALSE(cardShown()) << "no card before the hover";
    // The hover is sent directly and the card is checked at once, without pumping.
    SendMessageA(list, WM_MOUSEHOVER, 0, MAKELPARAM(at.x, at.y));
    const MapCardView view = mapCardView();
    // The hover time is restored before any check, so a failing expectation cannot leave it at
    // 5000 ms.
    SystemParametersInfoA(SPI_SETMOUSEHOVERTIME, hoverTime, nullptr, 0);
    EXPECT_TRUE(view.shown) << "read while the mouse came to rest: shown at the hover itself";
    EXPECT_EQ(150, view.picture.cy);
    EXPECT_EQ(2u, view.lines.size());
}

TEST_F(MapCardTest, SaysTheWholeNameTheStateTheSizeTheWordsAndShowsThePicture)
{
    // 淺 and 亅 hold the trail bytes 0x5C and 0x7C; 72 characters are as
    // long as a name gets where the file system counts UTF-8 bytes.
    std::string longName = "淺亅";
    while (longName.size() < 144) longName += "很长的地图名字";
    makeFullMap("图文俱全");
    makeMap("空地图");
    // At two bytes a character, the name's loop stops at exactly 144 bytes: 4 for the first two
    // characters plus ten appends of 14.
    makeMap(longName, {"a.ini"});
    const std::string utf8 = makeMap("UTF8说明");
    writeFile(utf8 + "\\ReadMe.txt", "\xEF\xBB\xBF" + std::string(u8"第一行\r\n\r\n第三行"));
    const std::string binary = makeMap("坏文件");
    // The explicit length 10 keeps the embedded NUL bytes, which would otherwise end the string at
    // the first one.
    writeFile(binary + "\\说明.txt", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10));
    // A text file under a picture's name must yield no picture and no message box.
    writeFile(binary + "\\cover.jpg", "这是改了名字的文本文件");
    struct Expected {
        std::string name, size;
        std::vector<std::string> lines;
        LONG pictureWidth, pictureHeight;
    } expected[] = {
        {"图文俱全", "3 个文件，", {"一张测试地图", "两行说明"}, 200, 150},
        {"空地图", "0 个文件，0 KB", {}, 0, 0},
        {longName, "1 个文件，1 KB", {}, 0, 0},
        {"UTF8说明", "1 个文件，1 KB", {"第一行", "", "第三行"}, 0, 0},
        {"坏文件", "2 个文件，1 KB", {}, 0, 0},
    };
    ui::refreshMapList();
    ASSERT_EQ(5, maplist::count());
    for (int row = 0; row < maplist::count(); ++row) {
        const Expected* e = nullptr;
        // Rows are matched by name, so the test does not depend on the list's order.
        for (const Expected& candidate : expected)
            if (candidate.name == maplist::text(row)) e = &candidate;
        ASSERT_TRUE(e) << maplist::text(row);
        hover(row);
        const MapCardView view = settled();
        ASSERT_TRUE(view.shown) << e->name;
        EXPECT_EQ(e->name, view.name);
        EXPECT_EQ("未载入", view.state) << e->name;
        // Only a prefix is compared; for the first map the kilobyte amount after the file count is
        // left open.
        EXPECT_EQ(0u, view.size.find(e->size)) << e->name << ": " << view.size;
        EXPECT_EQ(e->lines, view.lines) << e->name;
        EXPECT_EQ(e->pictureWidth, view.picture.cx) << e->name;
        EXPECT_EQ(e->pictureHeight, view.picture.cy) << e->name;
        char title[512] = {};
        GetWindowTextA(view.window, title, sizeof(title));
        // The card's title carries the whole name, the 72-character one included.
        EXPECT_EQ(e->name, title);
    }
    EXPECT_FALSE(anyOwnDialog()) << "nothing unreadable is ever told in a box";
}

TEST_F(MapCardTest, TheLoadStateIsTheInstallRecordsOrder)
{
    makeMap("先", {"a.txt"});
    makeMap("后", {"b.txt"});
    makeMap("没载", {"c.txt"});
    for (const char* name : {"先", "后"}) {
        const std::string folder = library / name;
        const record::LoadResult result =
            record::loadMap(game.path(), folder, name, [&] { return quietShellCopy(folder + "\\*", game.path() + "\\"); });
        ASSERT_EQ(record::LoadOutcome::Copied, result.outcome) << name;
    }
    ui::refreshMapList();
    for (int row = 0; row < maplist::count(); ++row) {
        hover(row);
        const std::string name = maplist::text(row);
        const std::string state = name == "先" ? "已载入（第 1 个）" : name == "后" ? "已载入（第 2 个）" : "未载入";
        EXPECT_EQ(state, settled().state) << name;
    }
}

TEST_F(MapCardTest, SpaceAndTheContextMenuKeyShowTheSelectedMapAndAnythingElseHidesIt)
{
    makeMap("一");
    makeMap("二");
    ui::refreshMapList();
    SetCursorPos(0, 0);  // no entry under the pointer: only the keys call the card
    SetForegroundWindow(window);
    pumpThroughFilterFor(20);
    SetFocus(ctl(Role::mapList));
    maplist::select(1);
    const std::string selected = maplist::text(1);
    struct Action {
        const char* what;
        void (*act)();
    } hiders[] = {
        {"the mouse leaving", [] { SendMessageA(list(), WM_MOUSELEAVE, 0, 0); }},
        {"another key", [] { key(VK_DOWN); }},
        {"a modifier key", [] { key(VK_SHIFT); }},
        {"a press of the right button", [] {
             // The press opens the list's menu: it is closed unanswered.
             MenuWatcher watcher(mainWindow(), {VK_ESCAPE});
             SendMessageA(list(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
             SendMessageA(list(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
             watcher.join();
         }},
        {"the list being read again", [] { ui::refreshMapList(); }},
        {"the focus leaving the list", [] { SetFocus(control(Role::mapDirEdit)); }},
        {"another program becoming active", [] { SendMessageA(mapCardView().window, WM_ACTIVATEAPP, FALSE, 0); }},
    };
    // Every hider is tried after each of the two keys: seven hiders times two keys make fourteen
    // show-and-hide rounds.
    for (const Action& hider : hiders) {
        for (WPARAM shower : {VK_SPACE, VK_APPS}) {
            // Focus and selection are set again each round, since some hiders move the focus or
            // read the list again.
            SetFocus(ctl(Role::mapList));
            maplist::select(1);
            key(shower);
            const MapCardView view = settled();
            ASSERT_TRUE(view.shown) << hider.what;
            EXPECT_EQ(selected, view.name);
            // Showing the card leaves the focus on the list.
            EXPECT_EQ(ctl(Role::mapList), GetFocus());
            hider.act();
            pumpThroughFilterFor(20);
            EXPECT_FALSE(cardShown()) << hider.what << " after key " << shower;
        }
    }
}

// After a click the system repeats the mouse's move at the same point, and
// a hover asked for before the click may still come: neither brings the
// card back (a double click opens the folder without a card beside it).
TEST_F(MapCardTest, AClickedEntryShowsNoCardUntilTheMouseMovesAgain)
{
    makeMap("一");
    makeMap("二");
    ui::refreshMapList();
    hover(0);
    ASSERT_TRUE(settled().shown);
    const HWND list = ctl(Role::mapList);
    RECT rect;
    SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect));
    const LPARAM at = MAKELPARAM(rect.left + 8, (rect.top + rect.bottom) / 2);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
    // The click alone takes the card away.
    EXPECT_FALSE(cardShown());
    SendMessageA(list, WM_MOUSEMOVE, 0, at);
    SendMessageA(list, WM_MOUSEHOVER, 0, at);
    // The 300 ms pump lets a late hover arrive; the card must still stay away.
    pumpThroughFilterFor(300);
    EXPECT_FALSE(cardShown());
    hover(1);
    EXPECT_TRUE(settled().shown) << "a move to another entry brings it back";
}

TEST_F(MapCardTest, AFindingForAnEarlierMapIsNeverShownForTheNextOne)
{
    const std::string big = makeMap("大");
    // Four hundred files make the big map's count take longer than the small map's.
    for (int i = 0; i < 400; ++i) writeFile(big + "\\f" + std::to_string(i) + ".dat", "0123456789");
    makeFullMap("小");
    ui::refreshMapList();
    // Rows depend on the list's order, so the big map's row is found by its name.
    const int bigRow = maplist::text(0) == "大" ? 0 : 1;
    hover(bigRow);
    // Waiting only until the card shows, not until it settles, leaves the big map's count running
    // when the mouse moves on.
    ASSERT_TRUE(pumpThroughFilterUntil(cardShown, 5000));
    hover(1 - bigRow);
    const MapCardView view = settled();
    EXPECT_EQ("小", view.name);
    // Three files and two lines are the small map's own findings, which a late result for the big
    // map must not replace.
    EXPECT_EQ(0u, view.size.find("3 个文件，")) << view.size;
    EXPECT_EQ(2u, view.lines.size());
}

TEST_F(MapCardTest, AMapFolderDeletedWhileItsCardShowsLeavesACardThatSaysSo)
{
    makeFullMap("将删");
    makeMap("留下");
    ui::refreshMapList();
    const int row = maplist::text(0) == "将删" ? 0 : 1;
    hover(row);
    ASSERT_EQ(2u, settled().lines.size());
    removeTree(library / "将删");
    pumpThroughFilterFor(100);
    EXPECT_TRUE(cardShown()) << "what it read stays until the card goes";
    // Moving to the other entry and back makes the card read the deleted folder again.
    hover(1 - row);
    settled();
    hover(row);
    const MapCardView view = settled();
    EXPECT_EQ("将删", view.name);
    // When the folder cannot be read, the size line holds this text instead of a count.
    EXPECT_EQ("无法读取地图文件夹", view.size);
    EXPECT_TRUE(view.lines.empty());
    EXPECT_EQ(0, view.picture.cx);
    EXPECT_FALSE(anyOwnDialog());
}

TEST_F(MapCardTest, CardsComeAndGoWithoutLeavingGdiObjects)
{
    makeFullMap("甲");
    makeFullMap("乙");
    ui::refreshMapList();
    hover(0);
    settled();
    // Escape hides the card; the first card is made before counting, so objects created only on
    // first use do not enter the comparison.
    key(VK_ESCAPE);
    const long before = gdiObjectCount();
    for (int i = 1; i <= 20; ++i) {
        hover(i % 2);  // the other entry each time: the mouse moves between them
        ASSERT_TRUE(settled().shown);
        key(VK_ESCAPE);
    }
    pumpThroughFilterFor(50);
    EXPECT_EQ(before, gdiObjectCount());
}

TEST_F(MapCardTest, ClosingWhileTheMapIsCountedEndsTheWorkerAndTheCard)
{
    const std::string big = makeMap("很多文件");
    // A thousand files in ten subfolders keep the worker counting when the window goes.
    for (int folder = 0; folder < 10; ++folder)
        for (int i = 0; i < 100; ++i)
            writeTreeFile(big, "d" + std::to_string(folder) + "\\f" + std::to_string(i) + ".dat", "x");
    ui::refreshMapList();
    hover(0);
    const HWND card = mapCardView().window;
    ASSERT_TRUE(IsWindow(card));
    DestroyWindow(window);
    // Windows destroys owned windows together with their owner.
    EXPECT_FALSE(IsWindow(card)) << "the card goes with its owner";
    EXPECT_EQ(nullptr, mapCardView().window);
    // Pumping lets any late result from the worker arrive, and none of it may be reported in a
    // box.
    pumpThroughFilterFor(100);
    EXPECT_FALSE(anyOwnDialog());
}
