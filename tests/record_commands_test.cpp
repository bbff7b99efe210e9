// The install record as the player meets it: the load command saving
// originals, the list menu's items and their states through the real
// pop-up, and the two commands with their real message boxes.
#include <gtest/gtest.h>
#include <windows.h>

#include <iostream>
#include <thread>

#include "common/gbk_path.h"
#include "common/scoped_win.h"
#include "common/system_reason.h"
#include "record/file_compare.h"
#include "record/install_store.h"
#include "record/load_sequence.h"
#include "record/store_aside.h"
#include "record/test_seams.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/map_fixture.h"
#include "ui/commands/folder_settings.h"
#include "ui/commands/map_commands.h"
#include "ui/commands/record_commands.h"
#include "ui/controls/window_layout.h"

using namespace testing_support;
using namespace ui;

namespace {

constexpr int kYesToAll = 12807;

std::vector<record::LoadedMap> mapsNamed(std::initializer_list<const char*> list)
{
    std::vector<record::LoadedMap> maps;
    unsigned id = 1;
    for (const char* name : list) maps.push_back({id++, name});
    return maps;
}

}  // namespace

class RecordCommandsTest : public MapFixture {
protected:
    void SetUp() override
    {
        MapFixture::SetUp();
        writeFile(game / "a.txt", "original a");
        // Each map's files say whose they are.
        for (const char* map : {"m1", "m2", "淺"}) makeDir(library / map);
        writeTreeFile(library / "m1", "a.txt", "m1: a.txt");
        writeTreeFile(library / "m1", "sub\\new.txt", "m1: sub\\new.txt");
        writeTreeFile(library / "m2", "b.txt", "m2: b.txt");
        writeTreeFile(library / "淺", "a.txt", "淺: a.txt");
    }

    // The program's load of a listed map; the question about loaded maps'
    // files (when `overwrites`) is answered Yes, the replace question (if
    // any) with Yes to all and the success box with OK.
    void load(const std::string& name, bool replaces = true, bool overwrites = false)
    {
        ASSERT_TRUE(listAndSelect(name));
        std::vector<int> answers;
        if (overwrites) answers.push_back(IDYES);
        if (replaces) answers.push_back(kYesToAll);
        answers.push_back(IDOK);
        DialogWatcher watcher(answers);
        loadSelectedMap();
        const auto& seen = watcher.join();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ("已载入地图！", seen.back().text);
        if (overwrites) {
            EXPECT_EQ(0u, seen[0].text.find("这张地图会替换已载入地图的文件：")) << seen[0].text;
        }
    }

    static bool grayed(const MenuWatcher::Seen& seen, std::size_t item)
    {
        return (seen.states.at(item) & (MF_GRAYED | MF_DISABLED)) != 0;
    }
};

TEST_F(RecordCommandsTest, LoadingSavesTheReplacedFileAndTheMenuFollowsTheRecord)
{
    struct Row {
        const char* selected;
        bool uninstall, restore;
        const char* uninstallItem;
    };
    // Before any load, after loading m1, with m2 selected, and for a game
    // folder that has no record.
    MenuWatcher::Seen seen = rightClickList({VK_ESCAPE});
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ((std::vector<std::string>{"刷新", "", "卸载此地图", "还原全部原文件", "已载入：无", "方案"}), seen.items);
    EXPECT_TRUE(seen.states[1] & MF_SEPARATOR);
    EXPECT_FALSE(grayed(seen, 0));
    EXPECT_TRUE(grayed(seen, 2));
    EXPECT_TRUE(grayed(seen, 3));
    EXPECT_TRUE(grayed(seen, 4)) << "the last line only informs";

    load("m1");
    EXPECT_EQ("original a", readFile(game / "Quenmark备份\\0001\\原文件\\a.txt"));
    EXPECT_FALSE(exists(game / "Quenmark备份\\0001\\原文件\\sub")) << "added files are only recorded";
    load("淺", true, true);

    TempDir otherGame("qmgame2");
    const Row rows[] = {
        {"m1", true, true, "卸载“m1”"},
        {"淺", true, true, "卸载“淺”"},
        {"m2", false, true, "卸载此地图"},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(listAndSelect(row.selected));
        seen = rightClickList({VK_ESCAPE});
        ASSERT_EQ(6u, seen.items.size()) << row.selected;
        EXPECT_EQ(row.uninstallItem, seen.items[2]) << "the item names the map it acts on";
        EXPECT_EQ(!row.uninstall, grayed(seen, 2)) << row.selected;
        EXPECT_EQ(!row.restore, grayed(seen, 3)) << row.selected;
        EXPECT_EQ("已载入（2）", seen.items[4]) << row.selected;
        EXPECT_TRUE(seen.states[4] & MF_POPUP) << "every loaded map is reachable";
        EXPECT_EQ((std::vector<std::string>{"m1", "淺"}), seen.subItems[4]) << "in load order";
        EXPECT_EQ(row.selected, selectedMapName()) << "the menu leaves the selection";
    }
    ui::gameDir = otherGame.path();
    ASSERT_TRUE(listAndSelect("m1"));
    seen = rightClickList({VK_ESCAPE});
    EXPECT_TRUE(grayed(seen, 2)) << "another game folder, another record";
    EXPECT_TRUE(grayed(seen, 3));
    EXPECT_EQ("已载入：无", seen.items[4]);
}

// A loaded map chosen in the sub-menu is taken out after the same question,
// whether it is selected or listed or not.
TEST_F(RecordCommandsTest, ALoadedMapChosenInTheSubMenuIsTakenOut)
{
    load("m1");
    load("m2", false);
    ASSERT_TRUE(listAndSelect("m2"));
    DialogWatcher no({IDNO});
    rightClickList(MenuWatcher::chooseIn(4, 0));
    const auto& asked = no.join();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("是否从流星目录卸载地图m1？\r\n它替换过的原文件将放回原处。", asked[0].text);
    EXPECT_EQ("m1: a.txt", readFile(game / "a.txt")) << "No changes nothing";

    DialogWatcher yes({IDYES, IDOK});
    rightClickList(MenuWatcher::chooseIn(4, 0));
    const auto& seen = yes.join();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("地图m1已卸载！", seen[1].text);
    EXPECT_EQ("original a", readFile(game / "a.txt"));
    EXPECT_EQ("m2: b.txt", readFile(game / "b.txt")) << "the selected map stays";
}

// A menu takes "&" as the mark of an underlined letter: a map's name in the
// menu has it doubled, so it shows as it is, and the command still acts on
// the map of that name.
TEST_F(RecordCommandsTest, AMapNameWithAnAmpersandShowsWholeInTheMenu)
{
    makeDir(library / "A&B图");
    writeTreeFile(library / "A&B图", "amp.txt", "A&B图: amp.txt");
    load("A&B图", false);
    ASSERT_TRUE(listAndSelect("A&B图"));
    DialogWatcher no({IDNO});
    const MenuWatcher::Seen seen = rightClickList(MenuWatcher::chooseIn(4, 0));
    ASSERT_EQ(6u, seen.items.size());
    EXPECT_EQ("卸载“A&&B图”", seen.items[2]);
    EXPECT_EQ(std::vector<std::string>{"A&&B图"}, seen.subItems[4]);
    const auto& asked = no.join();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("是否从流星目录卸载地图A&B图？\r\n它替换过的原文件将放回原处。", asked[0].text);
}

TEST_F(RecordCommandsTest, UninstallFromTheMenuAsksThenPutsTheOriginalBack)
{
    load("m1");
    ASSERT_TRUE(listAndSelect("m1"));

    DialogWatcher no({IDNO});
    const MenuWatcher::Seen menu = rightClickList(MenuWatcher::choose(2));
    const auto& asked = no.join();
    ASSERT_TRUE(menu.shown);
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(kInfo, asked[0].caption);
    EXPECT_EQ("是否从流星目录卸载地图m1？\r\n它替换过的原文件将放回原处。", asked[0].text);
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), asked[0].buttons);
    EXPECT_EQ("m1: a.txt", readFile(game / "a.txt")) << "No changes nothing";

    DialogWatcher yes({IDYES, IDOK});
    rightClickList(MenuWatcher::choose(2));
    const auto& seen = yes.join();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("地图m1已卸载！", seen[1].text);
    EXPECT_EQ(kInfo, seen[1].caption);
    EXPECT_EQ("original a", readFile(game / "a.txt"));
    EXPECT_FALSE(exists(game / "sub")) << "a folder only the load made goes with its last file";
    EXPECT_FALSE(exists(game / "Quenmark备份"));
}

TEST_F(RecordCommandsTest, RestoreAllReportsWhatCouldNotBePutBackAndRetries)
{
    for (int i = 0; i < 12; ++i) writeFile(library / ("m2\\f" + std::to_string(i) + ".txt"), "map");
    load("m1");
    load("m2", false);
    for (int i = 0; i < 12; ++i) writeFile(game / ("f" + std::to_string(i) + ".txt"), "changed by the game");

    // Asked whether to keep the changed files, the player says No.
    DialogWatcher watcher({IDYES, IDOK, IDNO});
    rightClickList(MenuWatcher::choose(3));
    const auto& seen = watcher.join();
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ("是否卸载全部已载入的地图，还原流星目录的全部原文件？", seen[0].text);
    EXPECT_EQ(kKeepCurrentQuestion, seen[2].text);
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), seen[2].buttons);
    const std::string& report = seen[1].text;
    EXPECT_EQ(0u, report.find("下列文件这次没有还原。\r\n\r\n载入后已被改动，")) << report;
    EXPECT_NE(std::string::npos, report.find("\r\nf0.txt（地图新添的文件，流星目录原来没有它）\r\n")) << report;
    EXPECT_NE(std::string::npos, report.find("……另有2个文件")) << report;
    EXPECT_EQ(std::string::npos, report.find("原文件仍保存")) << "files the load added have no original";
    EXPECT_EQ("original a", readFile(game / "a.txt")) << "the rest is put back";
    EXPECT_FALSE(exists(game / "b.txt"));
    EXPECT_EQ("changed by the game", readFile(game / "f0.txt"));

    for (int i = 0; i < 12; ++i) DeleteFileA((game / ("f" + std::to_string(i) + ".txt")).c_str());
    DialogWatcher again({IDYES, IDOK});
    rightClickList(MenuWatcher::choose(3));
    const auto& second = again.join();
    ASSERT_EQ(2u, second.size());
    EXPECT_EQ("已还原全部原文件！", second[1].text);
    EXPECT_FALSE(exists(game / "Quenmark备份"));
}

// After a game update changed a loaded map's file, "是" to the question
// keeps the current file, forgets its saved original and lets the load close.
TEST_F(RecordCommandsTest, FilesChangedSinceTheLoadCanBeKeptSoTheLoadCloses)
{
    load("m1");
    writeFile(game / "a.txt", "patched by the game");
    ASSERT_TRUE(listAndSelect("m1"));
    DialogWatcher watcher({IDYES, IDOK, IDYES, IDOK});
    rightClickList(MenuWatcher::choose(2));
    const auto& seen = watcher.join();
    ASSERT_EQ(4u, seen.size());
    EXPECT_NE(std::string::npos, seen[1].text.find("Quenmark没有动它们：\r\na.txt\r\n")) << seen[1].text;
    EXPECT_NE(std::string::npos, seen[1].text.find("\r\n它们载入前的原文件仍保存在备份中。")) << seen[1].text;
    EXPECT_EQ(kKeepCurrentQuestion, seen[2].text);
    EXPECT_EQ("已保留这些文件的当前版本。", seen[3].text);
    EXPECT_EQ("patched by the game", readFile(game / "a.txt"));
    EXPECT_FALSE(exists(game / "sub")) << "the rest of the load was taken out";
    EXPECT_TRUE(record::loadedMaps(game.path()).empty());
    EXPECT_FALSE(exists(game / "Quenmark备份"));
}

// A store whose record is not whole: the menu says so, and both commands
// and a load say so in a box naming the store's folder, which offers to set
// it aside; 否 changes nothing.
TEST_F(RecordCommandsTest, ADamagedRecordIsShownAndEveryCommandSaysSo)
{
    load("m1");
    writeFile(game / "Quenmark备份\\0001\\记录.txt", "Quenmark 载入记录 2\r\n地图=m1\r\n");
    const auto gameBefore = snapshotTree(game.path());
    ASSERT_TRUE(listAndSelect("m2"));
    MenuWatcher::Seen menu = rightClickList({VK_ESCAPE});
    ASSERT_EQ(7u, menu.items.size());
    EXPECT_EQ("已载入：无", menu.items[4]);
    EXPECT_EQ(kDamagedRecordText, menu.items[5]);
    EXPECT_TRUE(grayed(menu, 5));
    EXPECT_FALSE(grayed(menu, 3)) << "so that the command can say why it does nothing";

    const std::string store = game / "Quenmark备份";
    const std::string wayOn = std::string("\r\n\r\n") + kSetAsideQuestion +
                              "\r\n选“是”：它改名为“Quenmark备份（损坏 日期）”，留在流星目录里，不再隐藏，其中的文件一个也不删。"
                              "\r\n选“否”：一切保持原样。";
    DialogWatcher restoring({IDYES, IDNO});
    rightClickList(MenuWatcher::choose(3));
    const auto& restored = restoring.join();
    ASSERT_EQ(2u, restored.size());
    EXPECT_EQ("流星目录的备份记录已损坏。为保护其中保存的原文件，Quenmark不按损坏的记录改动流星目录，什么也没有改动。"
              "\r\n保存的原文件在：\r\n" + store + wayOn,
              restored[1].text);
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), restored[1].buttons);

    DialogWatcher loading({IDNO});
    loadSelectedMap();
    const auto& loaded = loading.join();
    ASSERT_EQ(1u, loaded.size()) << "no replace question: nothing is copied";
    EXPECT_EQ("流星目录的备份记录已损坏。为保护其中保存的原文件，Quenmark不按损坏的记录改动流星目录，"
              "地图未载入，流星目录没有改动。\r\n保存的原文件在：\r\n" + store + wayOn,
              loaded[0].text);
    EXPECT_EQ(gameBefore, snapshotTree(game.path()));
}

// A load over files that loaded maps wrote says which maps and how many
// files, before anything is copied; No changes nothing.
TEST_F(RecordCommandsTest, ALoadOverLoadedMapsFilesAsksFirst)
{
    writeTreeFile(library / "m2", "a.txt", "m2: a.txt");
    load("m1");
    load("淺", true, true);
    const auto before = snapshotTree(game.path());
    ASSERT_TRUE(listAndSelect("m2"));
    DialogWatcher no({IDNO});
    loadSelectedMap();
    const auto& seen = no.join();
    ASSERT_EQ(1u, seen.size()) << "no replace question, no success box";
    EXPECT_EQ(kInfo, seen[0].caption);
    EXPECT_EQ("这张地图会替换已载入地图的文件：\r\n淺（1个文件）\r\n"
              "以后卸载这张地图时，这些文件会还原为现在的样子。\r\n是否继续载入？",
              seen[0].text)
        << "only the map whose version is in place counts";
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), seen[0].buttons);
    EXPECT_EQ(before, snapshotTree(game.path()));
}

// A map holding one folder alone that the game folder lacks was likely
// packed a level too deep: asked before copying; No changes nothing.
TEST_F(RecordCommandsTest, AMapOfOneFolderTheGameLacksIsAskedAbout)
{
    makeDir(library / "deep");
    writeTreeFile(library / "deep", "冰雪王国\\maps\\ice.map", "ice");
    // What Explorer and macOS leave beside it does not count as content.
    for (const char* clutter : {"desktop.ini", "Thumbs.db", ".DS_Store"}) writeFile(library / "deep" + "\\" + clutter, "x");
    const auto before = snapshotTree(game.path());
    ASSERT_TRUE(listAndSelect("deep"));
    DialogWatcher no({IDNO});
    loadSelectedMap();
    const auto& seen = no.join();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("这张地图里只有一个文件夹“冰雪王国”，\r\n流星目录里没有同名的文件夹。\r\n"
              "地图可能多包了一层文件夹，\r\n载入后游戏会找不到它的文件。\r\n是否仍然载入？",
              seen[0].text);
    EXPECT_EQ(kInfo, seen[0].caption);
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), seen[0].buttons);
    EXPECT_EQ(before, snapshotTree(game.path()));

    makeDir(game / "冰雪王国");  // the game has that folder: no question of ours
    DialogWatcher yes({kYesToAll, IDOK});  // the shell's question about the folder, then the box
    loadSelectedMap();
    const auto& loaded = yes.join();
    ASSERT_EQ(2u, loaded.size());
    EXPECT_EQ("已载入地图！", loaded[1].text);
    EXPECT_EQ("ice", readFile(game / "冰雪王国\\maps\\ice.map"));
}

TEST_F(RecordCommandsTest, LoadingAMapAgainMakesItTheNewest)
{
    load("m1");
    load("淺", true, true);
    load("m1", true, true);
    const auto maps = record::loadedMaps(game.path());
    ASSERT_EQ(2u, maps.size());
    EXPECT_EQ("淺", maps[0].name);
    EXPECT_EQ("m1", maps[1].name);
    EXPECT_EQ("m1: a.txt", readFile(game / "a.txt"));
    EXPECT_TRUE(record::takeOutMap(game.path(), "m1").complete());
    EXPECT_EQ("淺: a.txt", readFile(game / "a.txt")) << "m1's earlier version does not come back";
    EXPECT_TRUE(record::takeOutMap(game.path(), "淺").complete());
    EXPECT_EQ("original a", readFile(game / "a.txt"));
}

TEST_F(RecordCommandsTest, ALoadThatCannotSaveSaysWhyAndCopiesNothing)
{
    ASSERT_TRUE(listAndSelect("m1"));
    HANDLE held = CreateFileA((game / "a.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    DialogWatcher watcher({IDOK});
    loadSelectedMap();
    const auto& seen = watcher.join();
    CloseHandle(held);
    ASSERT_EQ(1u, seen.size()) << "no replace question: the copy never started";
    EXPECT_EQ(kInfo, seen[0].caption);
    EXPECT_EQ(0u, seen[0].text.find("无法保存将被替换的原文件，地图未载入，流星目录没有改动。\r\n文件：a.txt\r\n原因："))
        << seen[0].text;
    EXPECT_EQ("original a", readFile(game / "a.txt"));
    EXPECT_FALSE(exists(game / "sub"));
    EXPECT_FALSE(exists(game / "Quenmark备份"));
}

// A map file named by a game file's short name would be written over that
// file under a name the record does not know: the box names both, and
// nothing is copied.
TEST_F(RecordCommandsTest, AMapFileNamedByAGameFilesShortNameIsRefusedNamingBoth)
{
    writeFile(game / "unitsettings.ini", "the game's units");
    char buffer[MAX_PATH * 2] = {};
    const DWORD length = GetShortPathNameA((game / "unitsettings.ini").c_str(), buffer, sizeof(buffer));
    const std::string shortName = length && length < sizeof(buffer) ? paths::lastName(buffer) : std::string();
    if (shortName.empty() || shortName == "unitsettings.ini") {
        std::cout << "note: no short names here, skipped" << std::endl;
        return;
    }
    writeTreeFile(library / "m2", shortName, "m2's units");
    ASSERT_TRUE(listAndSelect("m2"));
    DialogWatcher watcher({IDOK});
    loadSelectedMap();
    const auto& seen = watcher.join();
    ASSERT_EQ(1u, seen.size()) << "no replace question: the copy never started";
    EXPECT_EQ(kInfo, seen[0].caption);
    EXPECT_EQ("地图中的“" + shortName +
                  "”是流星目录中“unitsettings.ini”的短名，载入会覆盖它，地图未载入。\r\n请把地图中的这一项改用完整的名字。",
              seen[0].text);
    EXPECT_EQ("the game's units", readFile(game / "unitsettings.ini"));
    EXPECT_FALSE(exists(game / "b.txt"));
    EXPECT_FALSE(exists(game / "Quenmark备份"));
}

TEST_F(RecordCommandsTest, DeletingAnInstalledMapLeavesTheRecordAndItCanStillBeUninstalled)
{
    load("m1");
    ASSERT_TRUE(listAndSelect("m1"));
    const auto storeBefore = snapshotTree(game / "Quenmark备份");
    DialogWatcher deleting({IDYES, IDOK});
    deleteSelectedMap();
    const auto& asked = deleting.join();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ("是否删除m1？\r\n这张地图已载入流星目录。从地图目录删除它，不会把它从流星目录卸载；"
              "以后仍可以用“还原全部原文件”还原流星目录。",
              asked[0].text)
        << "the question says that the map is loaded";
    EXPECT_FALSE(exists(library / "m1"));
    EXPECT_EQ("m1: a.txt", readFile(game / "a.txt")) << "the game folder is not touched";
    EXPECT_EQ(storeBefore, snapshotTree(game / "Quenmark备份"));

    // The list still names it while the library folder is gone.
    showOnly(true, "m1");
    DialogWatcher uninstalling({IDYES, IDOK});
    uninstallSelectedMap();
    EXPECT_EQ("地图m1已卸载！", uninstalling.join().at(1).text);
    EXPECT_EQ("original a", readFile(game / "a.txt"));
}

TEST_F(RecordCommandsTest, ACancelledCopyIsRecordedAndNotConfirmed)
{
    writeFile(game / "b.txt", "original b");
    writeFile(library / "m1\\b.txt", "m1: b.txt");
    ASSERT_TRUE(listAndSelect("m1"));
    // The first replace question is answered Yes, the second Cancel.
    DialogWatcher watcher({IDYES, IDCANCEL, IDOK});
    loadSelectedMap();
    const auto& seen = watcher.join();
    ASSERT_EQ(3u, seen.size()) << "two replace questions and the box of an unfinished copy";
    EXPECT_EQ("地图没有全部复制进流星目录：复制被取消、跳过了文件或出了错。\r\n"
              "已经复制进去的文件都记录下来了，可以用右键菜单的 卸载“m1” 把它们卸载。",
              seen[2].text);
    const bool aFirst = readFile(game / "a.txt") == "m1: a.txt";
    EXPECT_NE(aFirst, readFile(game / "b.txt") == "m1: b.txt") << "one file was replaced before the Cancel";
    EXPECT_EQ(std::vector<std::string>{"m1"}, [&] {
        std::vector<std::string> names;
        for (const auto& m : record::loadedMaps(game.path())) names.push_back(m.name);
        return names;
    }()) << "what the copy wrote is recorded";
    EXPECT_TRUE(record::takeOutMap(game.path(), "m1").complete());
    EXPECT_EQ("original a", readFile(game / "a.txt"));
    EXPECT_EQ("original b", readFile(game / "b.txt"));
    EXPECT_FALSE(exists(game / "sub"));
    EXPECT_FALSE(exists(game / "Quenmark备份"));
}

// The way on from a damaged store: 是 renames it beside itself, shown,
// every saved file kept, and the game folder starts afresh. A file in the
// store's place is damage too, set aside the same way; a name taken gets
// the next number.
TEST_F(RecordCommandsTest, ADamagedStoreIsSetAsideWithEverySavedFileAndLoadingStartsAfresh)
{
    load("m1");
    const std::string store = game / "Quenmark备份";
    writeFile(store + "\\0001\\记录.txt", "Quenmark 载入记录 2\r\n地图=m1\r\n");
    const auto storeBefore = snapshotTree(store);
    SYSTEMTIME today;
    GetLocalTime(&today);
    const std::string aside = game / record::setAsideName(today, 1);

    ASSERT_TRUE(listAndSelect("m2"));
    DialogWatcher setAside({IDYES, IDOK});
    loadSelectedMap();
    const auto& seen = setAside.join();
    ASSERT_EQ(2u, seen.size()) << "the load does not go on by itself";
    EXPECT_EQ("损坏的备份已改名为：\r\n" + aside +
                  "\r\n以前载入的地图不能再用Quenmark卸载了，它们的原文件都留在这个文件夹里。\r\n现在可以重新载入地图。",
              seen[1].text);
    EXPECT_EQ(kInfo, seen[1].caption);
    EXPECT_FALSE(exists(store));
    EXPECT_EQ(storeBefore, snapshotTree(aside)) << "every saved file is kept as it was";
    EXPECT_EQ("original a", readFile(aside + "\\0001\\原文件\\a.txt"));
    EXPECT_FALSE(GetFileAttributesA(aside.c_str()) & FILE_ATTRIBUTE_HIDDEN) << "the player can see it";
    EXPECT_EQ("m1: a.txt", readFile(game / "a.txt")) << "the game folder stays as it is";
    EXPECT_FALSE(recordMenuState().damaged);

    load("m2", false);
    EXPECT_EQ("m2: b.txt", readFile(game / "b.txt"));
    EXPECT_TRUE(exists(store + "\\0001\\记录.txt")) << "a new store";
    EXPECT_TRUE(record::takeOutAll(game.path()).complete());

    // A file where the store belongs: shown as damage, set aside by the
    // restore command's box, under the next free name.
    writeFile(store, "not a folder");
    MenuWatcher::Seen menu = rightClickList({VK_ESCAPE});
    ASSERT_EQ(7u, menu.items.size());
    EXPECT_EQ(kDamagedRecordText, menu.items[5]);
    EXPECT_FALSE(grayed(menu, 3));
    DialogWatcher restoring({IDYES, IDYES, IDOK});
    rightClickList(MenuWatcher::choose(3));
    const auto& restored = restoring.join();
    ASSERT_EQ(3u, restored.size());
    EXPECT_EQ(0u, restored[1].text.find("流星目录里备份文件夹的位置上是一个同名的文件，Quenmark无法在那里记录载入，"
                                        "什么也没有改动。\r\n文件：\r\n" + store + "\r\n\r\n" + kSetAsideQuestion))
        << restored[1].text;
    const std::string second = game / record::setAsideName(today, 2);
    EXPECT_EQ("占着备份文件夹位置的文件已改名为：\r\n" + second, restored[2].text);
    EXPECT_EQ("not a folder", readFile(second));
    EXPECT_TRUE(exists(aside + "\\0001\\记录.txt")) << "the first one stays";
    EXPECT_FALSE(exists(store));
}

// Another program holding the record open is not a protected folder: no
// offer to run as administrator, the box says the file is in use and that
// choosing the command again goes on. A reader such as a second Quenmark
// building its menu (every sharing allowed) holds the record for a moment
// only: the replace waits for it, and the take-out goes through.
TEST_F(RecordCommandsTest, ARecordHeldByAnotherProgramIsToldAsInUse)
{
    load("m1");
    const std::string recordFile = game / "Quenmark备份\\0001\\记录.txt";
    ASSERT_TRUE(listAndSelect("m1"));
    {
        win::ScopedHandle held(CreateFileA(recordFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                           0, nullptr));
        ASSERT_TRUE(held.valid());
        DialogWatcher watcher({IDYES, IDOK});
        rightClickList(MenuWatcher::choose(2));
        const auto& seen = watcher.join();
        ASSERT_EQ(2u, seen.size());
        EXPECT_EQ(std::string::npos, seen[1].text.find("Windows保护着")) << seen[1].text;
        EXPECT_EQ(std::string::npos, seen[1].text.find("管理员")) << seen[1].text;
        EXPECT_EQ(0u, seen[1].text.find("备份记录文件正被其他程序使用，操作已停止。已完成的部分已记录，"
                                        "请等那个程序用完（或关掉它）后再次选择此命令，即可继续。\r\n文件："))
            << seen[1].text;
        EXPECT_NE(std::string::npos, seen[1].text.find("Quenmark备份\\0001\\记录.txt")) << seen[1].text;
    }
    DialogWatcher again({IDYES, IDOK});
    rightClickList(MenuWatcher::choose(2));
    EXPECT_EQ("地图m1已卸载！", again.join().at(1).text) << "choosing the command again goes on";
    EXPECT_EQ("original a", readFile(game / "a.txt"));

    load("m1");
    {
        win::ScopedHandle reader(CreateFileA(recordFile.c_str(), GENERIC_READ,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(reader.valid());
        // Let go a moment after the question is answered, while the
        // take-out runs.
        std::thread letGo;
        DialogWatcher watcher({IDYES, IDOK}, [&](HWND) {
            if (!letGo.joinable()) letGo = std::thread([&] {
                Sleep(300);
                reader.reset();
            });
        });
        rightClickList(MenuWatcher::choose(2));
        const auto& seen = watcher.join();
        letGo.join();
        ASSERT_EQ(2u, seen.size());
        EXPECT_EQ("地图m1已卸载！", seen[1].text);
    }
    EXPECT_EQ("original a", readFile(game / "a.txt"));
    EXPECT_FALSE(exists(game / "sub"));
}

// A load of a loaded map takes its earlier load out first: a copy that then
// stops says so, and so does a load after an earlier one that left files.
TEST_F(RecordCommandsTest, ALoadAfterItsEarlierLoadWasTakenOutSaysWhatThatLeft)
{
    load("m1");
    DialogWatcher cancelled({IDCANCEL, IDOK});
    loadSelectedMap();
    const auto& stopped = cancelled.join();
    ASSERT_EQ(2u, stopped.size()) << "the replace question, then the box";
    EXPECT_EQ("地图没有全部复制进流星目录：复制被取消、跳过了文件或出了错。它先前的载入已经卸载。\r\n"
              "已经复制进去的文件都记录下来了，可以用右键菜单的 卸载“m1” 把它们卸载。",
              stopped[1].text);
    EXPECT_EQ("original a", readFile(game / "a.txt")) << "the earlier load is out, this copy stopped before it";

    load("m1");
    writeFile(game / "a.txt", "patched by the game");
    DialogWatcher loading({kYesToAll, IDOK});
    loadSelectedMap();
    const auto& seen = loading.join();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("已载入地图！\r\n\r\n它先前那次载入有1个文件没有还原，仍记在备份中，以后卸载“m1”时会再处理：\r\na.txt",
              seen[1].text);
    EXPECT_TRUE(seen[1].hasIcon);
}

TEST(RecordTexts, TheLoadedMapsAreNamedOnceInLoadOrder)
{
    struct Row {
        std::vector<record::LoadedMap> maps;
        std::vector<std::string> names;
    };
    const Row rows[] = {
        {{}, {}},
        {mapsNamed({"冰雪"}), {"冰雪"}},
        {mapsNamed({"a", "b", "淺"}), {"a", "b", "淺"}},
        {mapsNamed({"a", "b", "c", "d", "e", "f", "g"}), {"a", "b", "c", "d", "e", "f", "g"}},
        {mapsNamed({"a", "b", "A"}), {"b", "A"}},
    };
    for (const Row& row : rows) EXPECT_EQ(row.names, loadedNames(row.maps));
}

TEST(RecordTexts, TheReportGroupsFilesByWhatThePlayerCanDo)
{
    using Kind = record::Leftover::Kind;
    const std::vector<record::Leftover> leftovers = {
        {"changed.txt", Kind::Changed, 0, 1, false},
        {"busy.dat", Kind::InUse, ERROR_SHARING_VIOLATION, 1, false},
        {"odd.dat", Kind::Refused, ERROR_DISK_FULL, 2, false},
        {"new.dat", Kind::InUse, ERROR_LOCK_VIOLATION, 2, true},
    };
    EXPECT_EQ("下列文件这次没有还原。\r\n\r\n"
              "正被其他程序使用，多半是游戏还开着。请先退出游戏，再次选择此命令：\r\n"
              "busy.dat\r\nnew.dat（地图新添的文件，流星目录原来没有它）\r\n\r\n"
              "载入后已被改动，可能是游戏更新了它们或您改过它们，Quenmark没有动它们：\r\nchanged.txt\r\n\r\n"
              "无法处理，处理好原因后再次选择此命令即可重试：\r\nodd.dat（" +
                  text::systemReason(ERROR_DISK_FULL) +
                  "）\r\n\r\n"
                  "除了地图新添的文件，它们载入前的原文件仍保存在备份中。",
              leftoverReport(leftovers));

    // A file whose print was never recorded, and one whose saved original
    // is gone: neither is offered for keeping, and the last line does not
    // claim an original that is not there.
    const std::vector<record::Leftover> unknown = {
        {"unread.dat", Kind::NotKnown, 0, 1, false},
        {"lost.dat", Kind::NotKnown, ERROR_FILE_NOT_FOUND, 1, false},
    };
    EXPECT_EQ("下列文件这次没有还原。\r\n\r\n"
              "无法确认它们还是载入时写入的内容，Quenmark没有动它们：\r\n"
              "unread.dat\r\nlost.dat（备份中的原文件已不在）\r\n\r\n"
              "其余文件载入前的原文件仍保存在备份中。",
              leftoverReport(unknown));

    std::vector<record::Leftover> many;
    for (int i = 0; i < 13; ++i) many.push_back({"f" + std::to_string(i), record::Leftover::Kind::Changed, 0, 1, true});
    const std::string report = leftoverReport(many);
    EXPECT_NE(std::string::npos, report.find("\r\nf9（"));
    EXPECT_EQ(std::string::npos, report.find("f10"));
    EXPECT_EQ(report.size() - std::string("……另有3个文件").size(), report.find("……另有3个文件")) << report;
}

// A saved original deleted by hand is said before anything changes, with
// the file named and the way on offered; the store is set aside as damaged
// although every record in it is whole.
TEST_F(RecordCommandsTest, ASavedOriginalDeletedByHandStopsTheRestoreAndCanBeSetAside)
{
    load("m1");
    const std::string store = game / "Quenmark备份";
    const std::string saved = store + "\\0001\\原文件\\a.txt";
    ASSERT_TRUE(DeleteFileA(saved.c_str()));
    const auto before = snapshotTree(game.path());

    DialogWatcher refusing({IDYES, IDNO});
    restoreAllOriginals();
    const auto& seen = refusing.join();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("备份中的原文件不见了：\r\n" + saved +
                  "\r\n为保护其余保存的原文件，Quenmark不按与备份不符的记录改动流星目录，什么也没有改动。"
                  "\r\n保存的原文件在：\r\n" + store + "\r\n\r\n" + kSetAsideQuestion +
                  "\r\n选“是”：它改名为“Quenmark备份（损坏 日期）”，留在流星目录里，不再隐藏，其中的文件一个也不删。"
                  "\r\n选“否”：一切保持原样。",
              seen[1].text);
    EXPECT_EQ(before, snapshotTree(game.path())) << "nothing changed, and nothing claimed restored";

    SYSTEMTIME today;
    GetLocalTime(&today);
    DialogWatcher settingAside({IDYES, IDYES, IDOK});
    restoreAllOriginals();
    const auto& moved = settingAside.join();
    ASSERT_EQ(3u, moved.size());
    EXPECT_EQ(0u, moved[2].text.find("损坏的备份已改名为：\r\n" + game / record::setAsideName(today, 1))) << moved[2].text;
    EXPECT_FALSE(exists(store));
    EXPECT_EQ("m1: a.txt", readFile(game / "a.txt")) << "the game folder stays as it is";
}

namespace {

DWORD failFlushOfNewTxt(const std::string& path)
{
    return path.find("sub\\new.txt") != std::string::npos ? ERROR_IO_DEVICE : 0;
}

}  // namespace

// A file whose flush failed after the copy is not vouched for by the
// record: the load's box names it and says that a take-out leaves it
// alone, and the take-out's report lists it among the files it cannot
// prove.
TEST_F(RecordCommandsTest, AFileThatCouldNotBeFlushedIsNamedByTheLoadAndLeftAlone)
{
    ASSERT_TRUE(listAndSelect("m1"));
    record::setFlushFault(failFlushOfNewTxt);
    DialogWatcher loading({kYesToAll, IDOK});
    loadSelectedMap();
    const auto& seen = loading.join();
    record::setFlushFault(nullptr);
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(kInfo, seen[1].caption);
    EXPECT_EQ("已载入地图！\r\n\r\n有1个复制进去的文件无法确认已写到磁盘上（无法写盘或正被其他程序使用），"
              "备份记录不能担保它们的内容。卸载这张地图时Quenmark不会动它们，需要时请自己处理：\r\nsub\\new.txt",
              seen[1].text);
    EXPECT_TRUE(seen[1].hasIcon);

    DialogWatcher uninstalling({IDYES, IDOK});
    uninstallSelectedMap();
    const auto& report = uninstalling.join();
    ASSERT_EQ(2u, report.size());
    EXPECT_EQ("下列文件这次没有还原。\r\n\r\n无法确认它们还是载入时写入的内容，Quenmark没有动它们：\r\n"
              "sub\\new.txt（地图新添的文件，流星目录原来没有它）",
              report[1].text);
    EXPECT_EQ("original a", readFile(game / "a.txt"));
    EXPECT_EQ("m1: sub\\new.txt", readFile(game / "sub\\new.txt"));
}
