/*
 * Tests that the map list shows the subfolders of the folder typed into the map-directory box, and
 * the list's context menu. The fixture opens the main window and a temporary library folder. Each
 * test fills that folder, sets the box text, then calls refreshMapList, which reads the folder and
 * records which library it listed; editing the box alone re-reads nothing. ListMenuTest starts
 * from three listed maps with the second selected, plus a folder made after that read, so a
 * re-read shows as the count going from 3 to 4.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/process_state.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/main_window_fixture.h"
#include "support/map_listing.h"
#include "support/pump.h"
#include "ui/controls/edit_box.h"
#include "ui/commands/list_menu.h"
#include "ui/list/map_library.h"
#include "ui/list/map_list.h"

using namespace testing_support;
using ui::Role;

namespace {

}  // namespace

class MapLibraryTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // ASSERT in SetUp ends the test before its body runs if the main window could not be
        // created.
        ASSERT_TRUE(create());
    }
    void useLibrary(const std::string& folder) { ui::setEditText(Role::mapDirEdit, folder); }
    TempDir library{"qmlib"};
};

TEST_F(MapLibraryTest, ListsEverySubFolderButNoFile)
{
    // Hidden, system, read-only, dot-led and ".map"-named folders are all among the five, so
    // neither attributes nor names filter folders out.
    for (const char* name : {"冰雪地图", "b", "a.map", ".hidden-dot", "淺"}) makeDir(library / name);
    SetFileAttributesA((library / "b").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    SetFileAttributesA((library / "淺").c_str(), FILE_ATTRIBUTE_READONLY);
    writeFile(library / "readme.txt", "x");
    writeFile(library / "file.map", "x");
    useLibrary(library.path());
    ui::refreshMapList();

    // foldersOf lists the folders in enumeration order; the size of 5 proves the two files were
    // not counted.
    std::vector<std::string> expected = foldersOf(library.path());
    ASSERT_EQ(5u, expected.size());
    EXPECT_EQ(expected, listedMaps()) << "enumeration order, no files, no dot entries";
    EXPECT_EQ(0, ui::maplist::selection());
    EXPECT_EQ(library.path(), ui::listedLibrary());
}

TEST_F(MapLibraryTest, NothingToListGivesAnEmptyListWithoutSelection)
{
    writeFile(library / "only-a-file", "x");
    struct Case { std::string mapDir; const char* what; };
    const Case cases[] = {
        {library.path(), "files only"},
        {library / "missing", "missing folder"},
        {library / "only-a-file", "a file"},
        {"", "no library chosen"},
    };
    // Each case first lists a lone "stale" folder so the list starts non-empty, then removes it so
    // the "files only" case really has only a file.
    for (const Case& c : cases) {
        makeDir(library / "stale");
        useLibrary(library.path());
        ui::refreshMapList();
        ASSERT_EQ(1, ui::maplist::count());
        RemoveDirectoryA((library / "stale").c_str());

        useLibrary(c.mapDir);
        ui::refreshMapList();
        EXPECT_EQ(0, ui::maplist::count()) << c.what;
        EXPECT_EQ(-1, ui::maplist::selection()) << c.what;
        // The listed library follows the box text even when nothing could be read, the empty text
        // included.
        EXPECT_EQ(c.mapDir, ui::listedLibrary()) << c.what;
    }
}

TEST_F(MapLibraryTest, ADriveRootKeepsItsBackslash)
{
    useLibrary("C:\\");
    ui::refreshMapList();
    std::vector<std::string> expected = foldersOf("C:\\");
    // The test relies on the system drive having at least one folder.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(expected, listedMaps());
    EXPECT_EQ("C:\\", ui::listedLibrary());
}


TEST_F(MapLibraryTest, TheListKeepsShowingTheLibraryItWasReadFrom)
{
    makeDir(library / "m1");
    useLibrary(library.path());
    ui::refreshMapList();
    TempDir other("qmother");
    makeDir(other / "x");
    useLibrary(other.path());
    EXPECT_EQ(std::vector<std::string>{"m1"}, listedMaps()) << "changing the box does not re-read";
    EXPECT_EQ(library.path(), ui::listedLibrary());
    ui::refreshMapList();
    EXPECT_EQ(std::vector<std::string>{"x"}, listedMaps());
}

class ListMenuTest : public MapLibraryTest {
protected:
    void SetUp() override
    {
        MapLibraryTest::SetUp();
        for (const char* name : {"m1", "m2", "m3"}) makeDir(library / name);
        useLibrary(library.path());
        ui::refreshMapList();
        ui::maplist::select(1);
        // Made after the read in SetUp, so only a re-read can bring the count to 4.
        makeDir(library / "added-later");
        SetForegroundWindow(window);
        // The window is brought forward and its messages pumped so the simulated right click
        // reaches it.
        pumpThroughFilterFor(20);
    }
};

TEST_F(ListMenuTest, ChoosingRefreshReReadsTheLibrary)
{
    POINT cursor;
    // Down highlights the menu's first item and Return chooses it.
    MenuWatcher::Seen seen = rightClickList({VK_DOWN, VK_RETURN}, &cursor);
    ASSERT_TRUE(seen.shown);
    ASSERT_FALSE(seen.items.empty());
    EXPECT_EQ("刷新", seen.items[0]) << "the record's items come below it";
    // The Refresh item must be enabled, unchecked and not a separator.
    EXPECT_EQ(0u, seen.states[0] & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR));
    // The menu's right edge is 5 pixels left of the cursor and its top 5 pixels above it.
    EXPECT_EQ(cursor.x - 5, seen.rect.right) << "the menu opens to the left of the cursor";
    EXPECT_EQ(cursor.y - 5, seen.rect.top);
    EXPECT_EQ(foldersOf(library.path()), listedMaps());
    EXPECT_EQ(4, ui::maplist::count());
    EXPECT_EQ(0, ui::maplist::selection()) << "a refresh selects the first entry";
}

TEST_F(ListMenuTest, DismissingRefreshesNothingAndKeepsTheSelection)
{
    POINT cursor;
    MenuWatcher::Seen seen = rightClickList({VK_ESCAPE}, &cursor);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(3, ui::maplist::count());
    EXPECT_EQ(1, ui::maplist::selection()) << "the right press does not move the selection";
}

TEST_F(ListMenuTest, TheScrollBarOpensNothing)
{
    HWND list = ctl(Role::mapList);
    MenuWatcher watcher(window, {VK_ESCAPE}, 400);
    // A right press on the list's vertical scroll bar comes as non-client messages with HTVSCROLL;
    // the watcher waits up to 400 ms for a menu that must not appear.
    SendMessageA(list, WM_NCRBUTTONDOWN, HTVSCROLL, 0);
    SendMessageA(list, WM_NCRBUTTONUP, HTVSCROLL, 0);
    pumpThroughFilterFor(100);
    EXPECT_FALSE(watcher.join().shown);
    EXPECT_EQ(3, ui::maplist::count());
}

// The context-menu key and Shift+F10 open the same menu below the selected
// entry, as a right click on it would; the selection stays.
TEST_F(ListMenuTest, TheMenuKeyAndShiftF10OpenTheMenuAtTheSelectedEntry)
{
    HWND list = ctl(Role::mapList);
    SetFocus(list);
    RECT row;
    // Row 1 is the selected entry; its bottom edge, turned into screen coordinates, is where the
    // menu's top must land.
    SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    POINT below = {0, row.bottom};
    ClientToScreen(list, &below);
    struct Row {
        const char* what;
        std::vector<INPUT> keys;
    };
    const auto key = [](WORD vk, bool up) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        return input;
    };
    const Row rows[] = {
        {"the context-menu key", {key(VK_APPS, false), key(VK_APPS, true)}},
        {"Shift+F10", {key(VK_SHIFT, false), key(VK_F10, false), key(VK_F10, true), key(VK_SHIFT, true)}},
    };
    for (const Row& r : rows) {
        MenuWatcher watcher(window, {VK_ESCAPE});
        // SendInput takes a non-const pointer, so the row's const keys are copied first.
        std::vector<INPUT> keys = r.keys;
        SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
        pumpThroughFilterFor(300);  // the menu's own loop runs in here
        const MenuWatcher::Seen& seen = watcher.join();
        ASSERT_TRUE(seen.shown) << r.what;
        EXPECT_EQ("刷新", seen.items[0]) << r.what;
        EXPECT_EQ(below.y, seen.rect.top) << r.what << ": below the selected entry";
        EXPECT_EQ(1, ui::maplist::selection()) << r.what;
    }
}
