// The map commands against real folders, with the real shell copy and the
// real message boxes answered from a watcher thread.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <iostream>

#include "common/folder_identity.h"
#include "common/gbk_path.h"
#include "common/system_reason.h"
#include "record/store.h"
#include "support/map_fixture.h"
#include "support/map_listing.h"
#include "support/unix_link.h"
#include "ui/commands/folder_settings.h"
#include "ui/commands/map_commands.h"
#include "ui/commands/shell_ops.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/events.h"
#include "ui/list/record_store_name.h"
#include "ui/window/program_events.h"

using namespace testing_support;
using namespace ui;

namespace {

constexpr char kBrindlow[] = "Brindlow提示！";
constexpr char kNothingSelected[] = "请选中一个地图文件！";
constexpr char kReplaceCaption[] = "确认覆盖文件";

// The list states that name no map, which every map command must refuse.
struct NoMap {
    const char* what;
    bool listLibrary;
    const char* entry;  // null: leave the list without a selection
};
const NoMap kNoMaps[] = {
    {"no selection", true, nullptr},
    {"list not read from a library", false, "m1"},
    {"parent entry", true, ".."},
    {"current entry", true, "."},
    {"empty entry", true, ""},
    {"entry with a backslash", true, "m1\\sub"},
    {"entry with a slash", true, "m1/sub"},
};

// A message box as the player sees it: caption, text, and an icon or none.
void expectBox(const SeenDialog& box, const std::string& caption, const std::string& text, bool icon)
{
    EXPECT_EQ(caption, box.caption);
    EXPECT_EQ(text, box.text);
    EXPECT_EQ(icon, box.hasIcon);
}

}  // namespace

class MapCommandTest : public MapFixture {
protected:
    // Runs `command` with the list in each state of kNoMaps: each time it
    // shows one box, saying that no map is selected. Then `check(row)`
    // looks at what the command left.
    template <typename Check>
    void expectNothingSelected(void (*command)(), Check check)
    {
        for (const NoMap& row : kNoMaps) {
            SCOPED_TRACE(row.what);
            showOnly(row.listLibrary, row.entry);
            DialogWatcher watcher({IDOK});
            command();
            const auto& seen = watcher.join();
            ASSERT_EQ(1u, seen.size());
            expectBox(seen[0], kBrindlow, kNothingSelected, true);
            check(row);
        }
    }
};

class LoadMapTest : public MapCommandTest {};

TEST_F(LoadMapTest, CopiesTheMapWithItsSubFoldersAndConfirmsInATaskModalBox)
{
    makeMap("m1", {"a.txt", "sub\\b.txt"});
    makeMap("m2", {"other.txt"});
    ASSERT_TRUE(listAndSelect("m1"));
    std::atomic<bool> windowEnabledDuringBox{true};
    DialogWatcher watcher({IDOK}, [&](HWND) { windowEnabledDuringBox = IsWindowEnabled(window) != FALSE; });
    loadSelectedMap();
    const auto& seen = watcher.join();
    ASSERT_EQ(1u, seen.size());
    expectBox(seen[0], kInfo, "已载入地图！", false);
    EXPECT_EQ(nullptr, seen[0].owner);
    EXPECT_FALSE(windowEnabledDuringBox) << "task-modal: the program's window waits";
    EXPECT_EQ("a.txt", readFile(game / "a.txt"));
    EXPECT_EQ("sub\\b.txt", readFile(game / "sub\\b.txt"));
    EXPECT_FALSE(exists(game / "other.txt"));
    EXPECT_TRUE(exists(library / "m1\\a.txt")) << "a copy, not a move";
    EXPECT_TRUE(IsWindowEnabled(window));
}

TEST_F(LoadMapTest, TheReplaceConfirmationDecidesAndOnlyFullSuccessIsConfirmed)
{
    struct Row {
        int answer;
        bool replaced;
        bool confirmed;
        const char* earlier;  // what the box says of the row before's load, taken out first
    };
    const Row rows[] = {
        {IDYES, true, true, ""},
        {12807 /* Yes to all */, true, true, ""},
        {IDNO, false, false, "它先前的载入已经卸载。"},
        {IDCANCEL, false, false, ""},  // the row before copied nothing, so loaded nothing
    };
    makeMap("m1", {"a.txt"});
    ASSERT_TRUE(listAndSelect("m1"));
    for (const Row& row : rows) {
        writeFile(game / "a.txt", "old");
        std::atomic<bool> windowEnabledDuringCopy{true};
        bool first = true;
        DialogWatcher watcher({row.answer, IDOK}, [&](HWND) {
            if (first) windowEnabledDuringCopy = IsWindowEnabled(window) != FALSE;
            first = false;
        });
        loadSelectedMap();
        const auto& seen = watcher.finish();
        ASSERT_GE(seen.size(), 1u) << "answer " << row.answer;
        EXPECT_EQ(kReplaceCaption, seen[0].caption);
        EXPECT_FALSE(windowEnabledDuringCopy) << "the guard disables the window during the copy";
        EXPECT_EQ(row.replaced ? "a.txt" : "old", readFile(game / "a.txt")) << "answer " << row.answer;
        ASSERT_EQ(2u, seen.size()) << "answer " << row.answer;
        if (row.confirmed) {
            EXPECT_EQ("已载入地图！", seen[1].text);
        } else {
            expectBox(seen[1], kInfo,
                      std::string("地图没有全部复制进流星目录：复制被取消、跳过了文件或出了错。") + row.earlier +
                          "\r\n已经复制进去的文件都记录下来了，可以用右键菜单的 卸载“m1” 把它们卸载。",
                      true);
        }
        EXPECT_TRUE(IsWindowEnabled(window));
    }
}

TEST_F(LoadMapTest, NothingToActOnIsReportedAndNothingIsCopied)
{
    makeMap("m1", {"a.txt"});
    expectNothingSelected(loadSelectedMap, [&](const NoMap&) { EXPECT_FALSE(exists(game / "a.txt")); });
}

TEST_F(LoadMapTest, AnEmptyGameFolderIsReportedAndNothingIsCopied)
{
    char probe[64];
    wsprintfA(probe, "qm_load_probe_%lu.txt", GetCurrentProcessId());
    makeMap("m1", {probe});
    ASSERT_TRUE(listAndSelect("m1"));
    ui::gameDir.clear();
    DialogWatcher watcher({IDOK});
    loadSelectedMap();
    const auto& seen = watcher.join();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(kInfo, seen[0].caption);
    EXPECT_EQ("请先设置流星目录！", seen[0].text);
    EXPECT_EQ(nullptr, seen[0].owner);
    EXPECT_FALSE(exists(std::string("\\") + probe)) << "nothing lands in the drive root";
}

// A mistyped game folder, or a file in its place: the load is refused
// before anything is made, parents included.
TEST_F(LoadMapTest, AGameFolderThatIsNotThereIsRefusedAndNothingIsMade)
{
    makeMap("m1", {"a.txt"});
    writeFile(game / "游戏.exe", "a file, not a folder");
    struct Row {
        const char* what;
        std::string gameFolder;
        const char* note;
    };
    const Row rows[] = {
        {"missing with its parent", game / "不存在\\流星", ""},
        {"missing, a trailing separator", game / "流星淺\\", ""},
        {"a file", game / "游戏.exe", "（这是一个文件，不是文件夹）"},
    };
    ASSERT_TRUE(listAndSelect("m1"));
    const auto before = snapshotTree(game.path());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ui::gameDir = row.gameFolder;
        DialogWatcher watcher({IDOK});
        loadSelectedMap();
        const auto& seen = watcher.join();
        ASSERT_EQ(1u, seen.size()) << "no replace question: nothing is copied";
        expectBox(seen[0], kInfo,
                  "流星目录不存在：" + row.gameFolder + row.note +
                      "\r\n地图未载入，也没有创建任何文件夹。请在“流星：”后面选择流星游戏所在的文件夹。",
                  true);
        EXPECT_EQ(before, snapshotTree(game.path()));
    }
}

TEST_F(LoadMapTest, CopiesFromTheListedLibraryEvenAfterTheFolderTextChanged)
{
    makeMap("m1", {"listed.txt"});
    ASSERT_TRUE(listAndSelect("m1"));
    TempDir other("qmother");
    makeDir(other / "m1");
    writeFile(other / "m1\\unseen.txt", "x");
    ui::mapDir = other.path();
    DialogWatcher watcher({IDOK});
    loadSelectedMap();
    watcher.join();
    EXPECT_TRUE(exists(game / "listed.txt"));
    EXPECT_FALSE(exists(game / "unseen.txt"));
}

// A library that is the game folder lists the game's own folders: loading
// one would copy the game folder over itself. Refused before anything is
// written, as is a map inside a store.
TEST_F(LoadMapTest, AMapInsideTheGameFolderIsNotLoaded)
{
    writeTreeFile(game.path(), "m1\\a.txt", "inside");
    writeTreeFile(game.path(), "a.txt", "the game's");
    ui::mapDir = game.path();
    ASSERT_TRUE(listAndSelect("m1"));
    ui::mapDir = game.path();
    const auto before = snapshotTree(game.path());
    DialogWatcher watcher({IDOK});
    loadSelectedMap();
    const auto& seen = watcher.join();
    ASSERT_EQ(1u, seen.size());
    expectBox(seen[0], kInfo, "“m1”在流星目录里，不能作为地图载入。\r\n流星目录：" + game.path(), true);
    EXPECT_EQ("", describeDifference(before, snapshotTree(game.path())));
}

class DeleteMapTest : public MapCommandTest {};

TEST_F(DeleteMapTest, AQuestionAboutAnotherLibraryThanTheBoxNamesIt)
{
    makeMap("m1");
    setEditText(Role::mapDirEdit, library.path());
    ASSERT_TRUE(listAndSelect("m1"));
    {
        DialogWatcher watcher({IDNO});
        deleteSelectedMap();
        EXPECT_EQ("是否删除m1？", watcher.join().at(0).text) << "the list shows the box's library";
    }
    // A new library typed into the box; the list still shows the old one.
    TempDir typed("qmtyped");
    ASSERT_TRUE(listAndSelect("m1"));
    setEditText(Role::mapDirEdit, typed.path());
    DialogWatcher watcher({IDYES, IDOK});
    deleteSelectedMap();
    const auto& seen = watcher.join();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("是否删除m1？\r\n它在列表所列的地图目录" + library.path() + "中，不是输入框中的目录。", seen[0].text);
    EXPECT_FALSE(exists(library / "m1")) << "deleted from the listed library";
    EXPECT_EQ(typed.path(), ui::listedLibrary()) << "and the refresh shows the typed one";
}

TEST_F(DeleteMapTest, NoKeepsTheMapAndTheListIsReRead)
{
    makeMap("m1", {"a.txt"});
    ASSERT_TRUE(listAndSelect("m1"));
    makeDir(library / "late");
    DialogWatcher watcher({IDNO});
    deleteSelectedMap();
    const auto& seen = watcher.join();
    ASSERT_EQ(1u, seen.size());
    expectBox(seen[0], kBrindlow, "是否删除m1？", false);
    EXPECT_EQ(nullptr, seen[0].owner);
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), seen[0].buttons);
    EXPECT_TRUE(exists(library / "m1\\a.txt"));
    EXPECT_EQ(2, maplist::count()) << "the list was read again and shows the new folder";
}

TEST_F(DeleteMapTest, YesRemovesTheMapConfirmsAndReReadsTheList)
{
    makeMap("m1", {"a.txt", "sub\\deeper\\b.txt"});
    makeMap("m2");
    ASSERT_TRUE(listAndSelect("m1"));
    DialogWatcher watcher({IDYES, IDOK});
    deleteSelectedMap();
    const auto& seen = watcher.join();
    ASSERT_EQ(2u, seen.size());
    expectBox(seen[1], kBrindlow, "地图m1已删除！", true);
    EXPECT_FALSE(exists(library / "m1"));
    ASSERT_EQ(1, maplist::count());
    EXPECT_EQ("m2", maplist::text(0));
}

// A library set to the folder above the game lists the game folder as a
// map: neither it nor a folder holding it is deleted, and no question is
// asked. A name that merely begins like the game folder's is a map.
TEST_F(DeleteMapTest, TheGameFolderOrAFolderHoldingItIsNotDeleted)
{
    makeMap("流星", {"game.exe"});
    writeTreeFile(library / "流星", "Quenmark备份\\0001\\原文件\\unit.ini", "the game's own");
    makeMap("外层", {"流星\\game.exe"});
    makeMap("流星2", {"a.txt"});
    struct Row {
        const char* what;
        std::string gameFolder;
        const char* entry;
        const char* refusal;  // null: asked, and No keeps it
    };
    const Row rows[] = {
        {"the game folder", library / "流星", "流星", "“流星”是流星目录"},
        {"the game folder, a trailing separator", library / "流星\\", "流星", "“流星”是流星目录"},
        {"holding it", library / "外层\\流星", "外层", "“外层”包含流星目录"},
        {"beside it, named alike", library / "流星", "流星2", nullptr},
    };
    const auto before = snapshotTree(library.path());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ui::gameDir = row.gameFolder;
        ASSERT_TRUE(listAndSelect(row.entry));
        DialogWatcher watcher({row.refusal ? IDOK : IDNO});
        deleteSelectedMap();
        const auto& seen = watcher.join();
        ASSERT_EQ(1u, seen.size());
        if (row.refusal) {
            expectBox(seen[0], kBrindlow,
                      std::string(row.refusal) + "，不能作为地图删除。\r\n流星目录：" + row.gameFolder, true);
        } else {
            EXPECT_EQ("是否删除流星2？", seen[0].text);
        }
        EXPECT_EQ(before, snapshotTree(library.path()));
    }
}

// The game folder, the folders above it and its stores are known by what
// they are, whatever path the settings or the list reach them by: a link
// (a junction to the program), a drive mapped as "subst" maps one. Neither
// delete nor load touches them, and the list does not offer a store.
TEST_F(DeleteMapTest, ThePlayersFoldersAreKnownThroughLinksAndDrives)
{
    if (!canMakeUnixLinks()) GTEST_SKIP() << "needs Wine's Unix links";
    TempDir world("qmworld");
    const std::string above = world / "above";
    const std::string realGame = above + "\\流星";
    const std::string store = realGame + "\\Quenmark备份";
    const std::string aside = realGame + "\\Quenmark备份（损坏 2026-12-14）";
    writeTreeFile(world.path(), "above\\流星\\game.exe", "the game");
    writeTreeFile(realGame, "Quenmark备份\\0001\\原文件\\unit.ini", "saved");
    writeTreeFile(realGame, "Quenmark备份（损坏 2026-12-14）\\0001\\原文件\\unit.ini", "saved earlier");
    makeDir(world / "outside");
    makeDir(world / "lib");
    const std::string gameLink = world / "outside\\gamelink";
    const std::string libraryLink = world / "outside\\liblink";
    ASSERT_TRUE(makeUnixLink(realGame, gameLink));
    ASSERT_TRUE(makeUnixLink(above, libraryLink));
    ASSERT_TRUE(makeUnixLink(above, world / "lib\\uplink"));
    ASSERT_TRUE(makeUnixLink(store, world / "lib\\storelink"));
    ASSERT_TRUE(makeUnixLink(aside + "\\0001", world / "lib\\asidelink"));
    MappedDrive drive(above);
    ASSERT_FALSE(drive.drive().empty());
    struct Row {
        const char* what;
        std::string library;
        std::string gameFolder;
        const char* entry;
        std::string refusal;  // listed rows: followed by "，不能作为地图<verb>。" and the game folder
        bool listed;
    };
    const std::string storeWords = "，不是地图，不能删除、打开或载入。\r\nQuenmark保存原文件的文件夹：";
    const Row rows[] = {
        {"the game folder set through a link to the folder in the library", above, gameLink, "流星", "“流星”是流星目录", true},
        {"the library set through a link to the folder above the game", libraryLink, realGame, "流星", "“流星”是流星目录", true},
        {"a link in the library to the folder above the game", world / "lib", realGame, "uplink", "“uplink”包含流星目录", true},
        {"the library on a drive mapped to the folder above the game", drive.drive() + "\\", realGame, "流星", "“流星”是流星目录", true},
        {"the game on such a drive", world.path(), drive.drive() + "\\流星", "above", "“above”包含流星目录", true},
        {"a link to the store", world / "lib", gameLink, "storelink",
         "“storelink”是Quenmark保存原文件的文件夹" + storeWords + gameLink + "\\Quenmark备份", false},
        {"a link into a store set aside", world / "lib", realGame, "asidelink",
         "“asidelink”在Quenmark保存原文件的文件夹里" + storeWords + aside, false},
    };
    // Selects the entry as listed from the library, or puts it into the
    // list by hand when the list does not offer it; whether it was listed.
    const auto select = [](const std::string& folder, const char* entry) {
        ui::mapDir = folder;
        refreshMapList();
        for (int i = 0; i < maplist::count(); ++i) {
            if (maplist::text(i) == entry) {
                maplist::select(i);
                return true;
            }
        }
        maplist::add(entry);
        maplist::select(maplist::count() - 1);
        return false;
    };
    const auto before = snapshotTree(world.path());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ui::gameDir = row.gameFolder;
        for (const char* verb : {"删除", "载入"}) {
            const bool deleting = verb == std::string("删除");
            EXPECT_EQ(row.listed, select(row.library, row.entry));
            std::string expected = row.refusal;
            if (row.listed) expected += std::string("，不能作为地图") + verb + "。\r\n流星目录：" + row.gameFolder;
            DialogWatcher watcher({IDOK});
            if (deleting) deleteSelectedMap();
            else loadSelectedMap();
            const auto& seen = watcher.join();
            ASSERT_EQ(1u, seen.size());
            expectBox(seen[0], deleting ? kBrindlow : kInfo, expected, true);
            EXPECT_EQ("", describeDifference(before, snapshotTree(world.path())));
        }
    }
    for (const char* link : {"outside\\gamelink", "outside\\liblink", "lib\\uplink", "lib\\storelink", "lib\\asidelink"})
        removeUnixLink(world / link);
}

// Where a folder's identity cannot be read now, nothing proves what it is:
// it is neither deleted nor loaded, and the box says which and why.
TEST_F(DeleteMapTest, AFolderThatCannotBeCheckedIsLeftAlone)
{
    makeMap("m1", {"a.txt"});
    ASSERT_TRUE(listAndSelect("m1"));
    files::setIdentityFault([](const wchar_t* path) -> DWORD {
        return std::wcsstr(path, L"\\m1") ? ERROR_ACCESS_DENIED : 0;
    });
    const std::string why = "无法确认“m1”是不是流星目录或Quenmark保存原文件的文件夹（" + (library / "m1") + "：" +
                            text::systemReason(ERROR_ACCESS_DENIED) + "），所以没有";
    for (const char* verb : {"删除", "载入"}) {
        DialogWatcher watcher({IDOK});
        if (verb == std::string("删除")) deleteSelectedMap();
        else loadSelectedMap();
        const auto& seen = watcher.join();
        ASSERT_EQ(1u, seen.size());
        EXPECT_EQ(why + verb + "它。", seen[0].text);
        ASSERT_TRUE(listAndSelect("m1"));
    }
    files::setIdentityFault(nullptr);
    EXPECT_EQ("a.txt", readFile(library / "m1\\a.txt"));
    EXPECT_FALSE(exists(game / "a.txt"));
}

// A map removed behind the program's back: "是" finds nothing to delete,
// says nothing, and the list is read again at once.
TEST_F(DeleteMapTest, AMapAlreadyGoneIsPassedOverInSilence)
{
    makeMap("m1", {"a.txt"});
    makeMap("m2");
    ASSERT_TRUE(listAndSelect("m1"));
    removeTree(library / "m1");
    DialogWatcher watcher({IDYES, IDOK});
    deleteSelectedMap();
    const auto& seen = watcher.finish();
    ASSERT_EQ(1u, seen.size()) << "the question only";
    EXPECT_EQ("是否删除m1？", seen[0].text);
    ASSERT_EQ(1, maplist::count()) << "the list was read again";
    EXPECT_EQ("m2", maplist::text(0));
}

// Another copy of the program at work on the game folder holds the store's
// lock shut: that is no folder a map could be, and stops no delete.
TEST_F(DeleteMapTest, AStoreAtWorkElsewhereStopsNoDelete)
{
    makeMap("m1", {"a.txt"});
    ASSERT_TRUE(listAndSelect("m1"));
    record::StoreLock lock;
    DWORD error = 0;
    ASSERT_EQ(record::StoreLock::Result::Taken, lock.take(game.path(), true, &error)) << error;
    DialogWatcher watcher({IDYES, IDOK});
    deleteSelectedMap();
    const auto& seen = watcher.join();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("地图m1已删除！", seen[1].text);
    EXPECT_FALSE(exists(library / "m1"));
}

TEST_F(DeleteMapTest, AMapNameEndingInA5CTrailByteIsDeleted)
{
    makeMap("淺", {"a.txt"});
    ASSERT_TRUE(listAndSelect("淺"));
    DialogWatcher watcher({IDYES, IDOK});
    deleteSelectedMap();
    const auto& seen = watcher.join();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("地图淺已删除！", seen[1].text);
    EXPECT_FALSE(exists(library / "淺"));
}

TEST_F(DeleteMapTest, ADotFileKeepsItsMapAndNothingIsConfirmed)
{
    makeMap("m1", {".keep", "a.txt", "sub\\b.txt"});
    ASSERT_TRUE(listAndSelect("m1"));
    DialogWatcher watcher({IDYES, IDOK});
    deleteSelectedMap();
    const auto& seen = watcher.finish();
    EXPECT_EQ(1u, seen.size()) << "only the question, no confirmation";
    EXPECT_TRUE(exists(library / "m1\\.keep"));
    EXPECT_FALSE(exists(library / "m1\\a.txt"));
    EXPECT_FALSE(exists(library / "m1\\sub"));
    ASSERT_EQ(1, maplist::count());
}

TEST_F(DeleteMapTest, NothingToActOnIsReportedNothingIsRemovedAndTheListIsReRead)
{
    makeMap("m1", {"a.txt", "sub\\b.txt"});
    expectNothingSelected(deleteSelectedMap, [&](const NoMap& row) {
        EXPECT_TRUE(exists(library / "m1\\sub\\b.txt"));
        EXPECT_EQ(row.listLibrary ? 1 : 0, maplist::count()) << "list re-read";
    });
    EXPECT_TRUE(exists(library.path()));
}

// Only a link to a folder: Wine 8 shows a Unix link to a file as a plain
// file (attributes 0x20, no reparse bit) and its DeleteFileA removes the
// file the link points to, which no Win32 program can tell apart.
TEST_F(DeleteMapTest, ALinkInsideAMapIsNeverFollowed)
{
    if (!canMakeUnixLinks()) GTEST_SKIP() << "needs Wine's Unix links";
    TempDir outside("qmoutside");
    makeDir(outside / "target");
    writeFile(outside / "target\\keep.txt", "must survive");
    struct Row {
        const char* what;
        const char* link;  // inside m1
        std::string target;
    };
    const Row rows[] = {
        {"at the top, to a folder outside the library", "link", outside / "target"},
        {"deep down, to a folder outside the library", "sub\\deeper\\link", outside / "target"},
        {"to the sibling map", "link", library / "m2"},
        {"to the library itself", "sub\\link", library.path()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        makeMap("m1", {"a.txt", "sub\\s.txt", "sub\\deeper\\b.txt"});
        makeMap("m2", {"m2.txt"});
        const std::string link = library / "m1\\" + row.link;
        ASSERT_TRUE(makeUnixLink(row.target, link));
        WIN32_FIND_DATAA fd;
        HANDLE find = FindFirstFileA(link.c_str(), &fd);
        ASSERT_NE(INVALID_HANDLE_VALUE, find);
        FindClose(find);
        ASSERT_EQ(DWORD(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
                  fd.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            << "the link looks like a junction to the program";

        ASSERT_TRUE(listAndSelect("m1"));
        DialogWatcher watcher({IDYES, IDOK});
        deleteSelectedMap();
        const auto& seen = watcher.finish();

        EXPECT_EQ("must survive", readFile(outside / "target\\keep.txt"));
        EXPECT_EQ("m2.txt", readFile(library / "m2\\m2.txt"));
        EXPECT_FALSE(exists(library / "m1\\a.txt"));
        EXPECT_FALSE(exists(library / "m1\\sub\\deeper\\b.txt"));
        const bool linkStays = exists(link);
        EXPECT_EQ(linkStays, exists(library / "m1")) << "a link that cannot go keeps its map";
        EXPECT_EQ(linkStays ? 1u : 2u, seen.size());
        EXPECT_EQ(linkStays ? 2 : 1, maplist::count()) << "the list was read again";
        if (linkStays) removeUnixLink(link);
        removeTree(library / "m1");
    }
}

class OpenMapFolderTest : public MapFixture {};

TEST_F(OpenMapFolderTest, TheFolderOpenedIsTheSelectedMapInTheListedLibrary)
{
    makeMap("m1");
    showOnly(true, "m1");
    EXPECT_EQ(library / "m1", selectedMapPath());
    for (const NoMap& row : kNoMaps) {
        showOnly(row.listLibrary, row.entry);
        EXPECT_EQ("", selectedMapPath()) << row.what;
    }
}

TEST_F(OpenMapFolderTest, AFileListedAsAMapIsNotRun)
{
    // A batch file standing where a map folder was listed: "open" would run it.
    const std::string marker = library / "ran.txt";
    writeFile(library / "m1.bat", "@echo ran> \"" + marker + "\"\r\n");
    writeFile(library / "later.bat", "@echo ran> \"" + marker + "2\"\r\n");
    ui::mapDir = library.path();
    refreshMapList();
    maplist::add("m1.bat");
    maplist::select(0);
    openSelectedMapFolder();
    // The shell does run batch files: a later one started the same way shows
    // up, and by then the first would have run too.
    openWithShell(library / "later.bat");
    ASSERT_TRUE(pumpThroughFilterUntil([&] { return exists(marker + "2"); }, 20000)) << "the shell runs batch files here";
    EXPECT_FALSE(exists(marker));
}

class ChooseFolderTest : public MapFixture {
protected:
    void SetUp() override
    {
        MapFixture::SetUp();
        events().gameDirTextChanged = [] { ++gameEvents; };
        events().mapDirTextChanged = [] { ++mapEvents; };
        gameEvents = mapEvents = 0;
    }
    // Answers the folder browser by selecting `path` and pressing OK.
    struct Choice {
        std::string path;
        std::atomic<bool> windowEnabled{true};
        std::atomic<HWND> owner{nullptr};
    };
    static void pick(HWND dialog, Choice* choice, HWND window)
    {
        choice->windowEnabled = IsWindowEnabled(window) != FALSE;
        choice->owner = GetWindow(dialog, GW_OWNER);
        // The dialog may still be settling on its first selection; repeat
        // until its tree's selected item names the folder we asked for.
        const std::string leaf = choice->path.substr(choice->path.find_last_of('\\') + 1);
        HWND tree = FindWindowExA(dialog, nullptr, WC_TREEVIEWA, nullptr);
        for (int attempt = 0; attempt < 100; ++attempt) {
            SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(choice->path.c_str()));
            Sleep(20);
            if (!tree) break;
            char text[MAX_PATH] = {};
            TVITEMA item = {};
            item.mask = TVIF_TEXT;
            item.hItem = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
            item.pszText = text;
            item.cchTextMax = MAX_PATH;
            if (item.hItem && SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) &&
                leaf == text)
                break;
        }
    }
    static inline int gameEvents = 0;
    static inline int mapEvents = 0;
};

TEST_F(ChooseFolderTest, ChoosingALibrarySetsTheBoxAndReReadsTheList)
{
    TempDir chosen("qmchosen");
    makeDir(chosen / "picked");
    makeMap("old");
    ASSERT_TRUE(listAndSelect("old"));
    Choice choice;
    choice.path = chosen.path();
    for (int round = 1; round <= 2; ++round) {
        DialogWatcher watcher({IDOK}, [&](HWND d) { pick(d, &choice, window); });
        chooseMapDir();
        const auto& seen = watcher.join();
        ASSERT_EQ(1u, seen.size());
        EXPECT_EQ("选择文件夹", seen[0].caption);
        EXPECT_FALSE(choice.windowEnabled);
        EXPECT_EQ(window, choice.owner.load()) << "owned by the window that was active";
        EXPECT_EQ(chosen.path(), ui::mapDir);
        EXPECT_EQ(chosen.path(), editText(Role::mapDirEdit));
        EXPECT_EQ(round, mapEvents) << "choosing the same folder again raises the event again";
        EXPECT_EQ(chosen.path(), listedLibrary());
        ASSERT_EQ(1, maplist::count());
        EXPECT_EQ("picked", maplist::text(0));
        EXPECT_TRUE(IsWindowEnabled(window));
    }
    EXPECT_EQ(0, gameEvents);
}

TEST_F(ChooseFolderTest, ChoosingAGameFolderLeavesTheList)
{
    TempDir chosen("qmchosen");
    makeMap("m1");
    ASSERT_TRUE(listAndSelect("m1"));
    Choice choice;
    choice.path = chosen.path();
    DialogWatcher watcher({IDOK}, [&](HWND d) { pick(d, &choice, window); });
    chooseGameDir();
    watcher.join();
    EXPECT_EQ(chosen.path(), ui::gameDir);
    EXPECT_EQ(chosen.path(), editText(Role::gameDirEdit));
    EXPECT_EQ(1, gameEvents);
    EXPECT_EQ(0, mapEvents);
    EXPECT_EQ(library.path(), listedLibrary());
    EXPECT_EQ("m1", maplist::text(maplist::selection()));
}

TEST_F(ChooseFolderTest, CancellingAfterTypingTakesTheTypedText)
{
    struct Row {
        Role edit;
        void (*command)();
        std::string* folder;
        int* events;
    };
    refreshMapList();
    const Row rows[] = {
        {Role::gameDirEdit, chooseGameDir, &ui::gameDir, &gameEvents},
        {Role::mapDirEdit, chooseMapDir, &ui::mapDir, &mapEvents},
    };
    for (const Row& row : rows) {
        *row.folder = "C:\\before";
        SendMessageA(ctl(row.edit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("D:\\typed"));
        const int eventsBefore = *row.events;
        DialogWatcher watcher({IDCANCEL});
        row.command();
        ASSERT_EQ(1u, watcher.join().size());
        EXPECT_EQ("D:\\typed", *row.folder);
        EXPECT_EQ("D:\\typed", editText(row.edit));
        EXPECT_EQ(eventsBefore, *row.events) << "the box is not written";
    }
    EXPECT_EQ(library.path(), listedLibrary()) << "a cancelled choice re-reads nothing";
}

// A library that is also the game folder holds the install record's store,
// which is never a map, whatever name it is reached by.
class MapLibraryStoreTest : public MapCommandTest {
protected:
    static constexpr char kStore[] = "Quenmark备份";

    // The last name of the short form of library\name, or the empty text
    // when the system gives none other than the long one.
    std::string shortNameOf(const std::string& name)
    {
        char buffer[MAX_PATH * 2] = {};
        const DWORD length = GetShortPathNameA((library / name).c_str(), buffer, sizeof(buffer));
        if (length == 0 || length >= sizeof(buffer)) return std::string();
        const std::string shortName = paths::lastName(buffer);
        if (shortName == name) return std::string();
        return shortName;
    }

    static void noteNoShortName(const char* what)
    {
        std::cout << "note: no short name here, skipped: " << what << std::endl;
    }
};

// A store set aside keeps the store's name at its start: no name that
// begins so is a map.
TEST_F(MapLibraryStoreTest, NoNameBeginningAsTheStoresIsListedButMapsNamedAlikeAre)
{
    makeMap("m1");
    makeMap("~Quenmark备份");
    makeMap("备份Quenmark");
    makeMap("AB~1");  // looks like a short name, is a map's own
    for (const char* spelling : {kStore, "QUENMARK备份", "Quenmark备份 (2)", "Quenmark备份（损坏 2026-12-14）",
                                 "quenmark备份（损坏 2026-12-14） 2"}) {
        SCOPED_TRACE(spelling);
        makeMap(spelling, {"0001\\记录.txt"});
        refreshMapList();
        std::vector<std::string> expected = foldersOf(library.path());
        const auto store = std::find(expected.begin(), expected.end(), std::string(spelling));
        ASSERT_NE(expected.end(), store);
        expected.erase(store);
        EXPECT_EQ(expected, listedMaps());
        EXPECT_EQ(4u, expected.size());
        removeTree(library / spelling);
    }
}

TEST_F(MapLibraryStoreTest, APathNamesTheStoreByItsLongOrItsShortName)
{
    makeMap(kStore);
    makeMap("Quenmark备份2");
    makeMap("~Quenmark备份");
    const std::string storeShort = shortNameOf(kStore);
    const std::string otherShort = shortNameOf("Quenmark备份2");
    const std::string mapShort = shortNameOf("~Quenmark备份");
    struct Row {
        const char* what;
        std::string path;  // empty: the system gave no short name
        bool store;
    };
    const Row rows[] = {
        {"its own name", library / kStore, true},
        {"another case", library / "quenMARK备份", true},
        {"a trailing dot the system drops", library / "Quenmark备份. ", true},
        {"the literal twin with a dot, beginning as the store", "\\\\?\\" + library / "Quenmark备份.", true},
        {"its short name", storeShort.empty() ? storeShort : library / storeShort, true},
        {"a name beginning as the store's, by its short name", otherShort.empty() ? otherShort : library / otherShort, true},
        {"a name beginning as the store's", library / "Quenmark备份2", true},
        {"a map named alike", library / "~Quenmark备份", false},
        {"a map's short name", mapShort.empty() ? mapShort : library / mapShort, false},
        {"a folder inside it", library / "Quenmark备份\\0001", false},
    };
    for (const Row& row : rows) {
        if (row.path.empty()) {
            noteNoShortName(row.what);
            continue;
        }
        EXPECT_EQ(row.store, isRecordStore(row.path)) << row.what << ": " << row.path;
    }
    // A listing reports names, told apart by the store's short name.
    RecordStoreFilter filter(library.path());
    if (!otherShort.empty()) {
        EXPECT_TRUE(filter.isStore(otherShort.c_str())) << otherShort;
    }
    if (!mapShort.empty()) {
        EXPECT_FALSE(filter.isStore(mapShort.c_str())) << mapShort;
    }
    if (!storeShort.empty()) {
        EXPECT_TRUE(filter.isStore(storeShort.c_str())) << storeShort;
    }
    EXPECT_TRUE(filter.isStore("QUENMARK备份"));
    EXPECT_FALSE(filter.isStore("AB~1"));
}

TEST_F(MapLibraryStoreTest, DeletingOpeningOrLoadingAStoreIsRefusedAndItStays)
{
    makeMap(kStore, {"0001\\记录.txt"});
    const char kAside[] = "Quenmark备份（损坏 2026-12-14）";
    makeMap(kAside, {"0001\\记录.txt"});
    const std::string storeShort = shortNameOf(kStore);
    const std::string asideShort = shortNameOf(kAside);
    struct Row {
        const char* what;
        void (*command)();
        std::string entry;  // empty: the system gave no short name
        const char* named;  // the store the box names
    };
    const Row rows[] = {
        {"delete by its name", deleteSelectedMap, kStore, kStore},
        {"delete in another case", deleteSelectedMap, "QUENMARK备份", kStore},
        {"delete by its short name", deleteSelectedMap, storeShort, kStore},
        {"open by its name", openSelectedMapFolder, kStore, kStore},
        {"open by its short name", openSelectedMapFolder, storeShort, kStore},
        {"delete one set aside", deleteSelectedMap, kAside, kAside},
        {"delete one set aside by its short name", deleteSelectedMap, asideShort, kAside},
        {"open one set aside", openSelectedMapFolder, kAside, kAside},
        {"load one set aside", loadSelectedMap, kAside, kAside},
    };
    for (const Row& row : rows) {
        if (row.entry.empty()) {
            noteNoShortName(row.what);
            continue;
        }
        SCOPED_TRACE(row.what);
        // A refresh never lists it: the entry is put in the list by hand.
        showOnly(true, row.entry.c_str());
        DialogWatcher watcher({IDOK});
        row.command();
        const auto& seen = watcher.join();
        ASSERT_EQ(1u, seen.size());
        expectBox(seen[0], kInfo, std::string(row.named) + "是Quenmark保存原文件的文件夹，不是地图，不能删除、打开或载入。", true);
        EXPECT_EQ("0001\\记录.txt", readFile(library / "Quenmark备份\\0001\\记录.txt"));
        EXPECT_EQ("0001\\记录.txt", readFile(library / kAside + "\\0001\\记录.txt"));
    }
}

TEST(CommandWiring, EachControlEventRunsItsCommand)
{
    const MainWindowEvents e = programEvents();
    EXPECT_EQ(&loadSelectedMap, e.loadClicked);
    EXPECT_EQ(&deleteSelectedMap, e.deleteClicked);
    EXPECT_EQ(&openSelectedMapFolder, e.listDoubleClicked);
    EXPECT_EQ(&chooseGameDir, e.chooseGameDirClicked);
    EXPECT_EQ(&chooseMapDir, e.chooseMapDirClicked);
    EXPECT_EQ(&exitProgram, e.exitClicked);
}
