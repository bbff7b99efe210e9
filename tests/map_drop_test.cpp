// Maps dropped on the main window: real WM_DROPFILES messages carrying a
// real HDROP built here, real folders and archives, the real shell copy and
// the real boxes answered from a watcher thread.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "archive/map_unpack.h"
#include "archive/work_folder.h"
#include "record/install_store.h"
#include "support/drops.h"
#include "support/map_fixture.h"
#include "support/unix_link.h"
#include "support/zip_writer.h"
#include "ui/commands/map_commands.h"
#include "ui/list/map_library.h"

using namespace testing_support;

namespace {

constexpr char kWhatCanBeDropped[] = "可以拖到窗口上的是地图文件夹和.zip压缩包，它们会被加入地图目录。";
constexpr char kNotAdded[] = "下列项目没有加入地图目录：\r\n";
constexpr char kUnpackTitle[] = "正在解压地图";

std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// The list's entries in byte order (a listing's order is the file
// system's).
std::vector<std::string> listedMaps()
{
    std::vector<std::string> names;
    for (int i = 0; i < ui::maplist::count(); ++i) names.push_back(ui::maplist::text(i));
    return sorted(names);
}

// A map as a download holds it: files at the paths the game folder uses.
const std::vector<std::pair<std::string, std::string>> kMapFiles = {
    {"maps\\淺水湾.map", "water"},
    {"maps\\说明.txt", "readme"},
    {"sounds\\a.wav", std::string(3000, 'w')},
};

void writeMapFolder(const std::string& folder)
{
    makeDir(folder);
    for (const auto& file : kMapFiles) writeTreeFile(folder, file.first, file.second);
    makeDir(folder + "\\empty");
}

std::map<std::string, std::string> expectedMapTree()
{
    std::map<std::string, std::string> tree;
    for (const auto& file : kMapFiles) {
        for (const std::string& folder : foldersAbove(file.first)) tree[folder] = kFolderMark;
        tree[file.first] = file.second;
    }
    tree["empty"] = kFolderMark;
    return tree;
}

// The same map as a .zip from a Chinese archiver inside one top folder:
// GBK names without flag bit 11, and one UTF-8 name with it.
std::string mapArchive(const std::string& top = "下载的地图/")
{
    // "下载的地图/" and "说明" in UTF-8.
    const std::string utf8Top = top.empty() ? "" : "\xE4\xB8\x8B\xE8\xBD\xBD\xE7\x9A\x84\xE5\x9C\xB0\xE5\x9B\xBE/";
    std::vector<ZipItem> items;
    if (!top.empty()) items.push_back(zipItem(top, ""));
    items.insert(items.end(), {
        zipItem(top + "maps/淺水湾.map", "water", true),
        zipItem(utf8Top + "maps/\xE8\xAF\xB4\xE6\x98\x8E.txt", "readme", true, true),
        zipItem(top + "sounds/a.wav", std::string(3000, 'w'), true),
        zipItem(top + "empty/", ""),
    });
    return zipArchive(items);
}

class MapDropTest : public MapFixture {
protected:
    void SetUp() override
    {
        MapFixture::SetUp();
        ui::refreshMapList();
    }

    // Drops the paths on the window as the shell would and waits for the
    // handler, answering boxes with `answers` (a box beyond them would
    // wait for ever, so there are spare OKs); the boxes seen.
    // The unpack's progress dialog (the dialog with a progress bar) is
    // passed over unless `beforeAnswer` is given: it shows only for an
    // unpack that takes a while.
    std::vector<SeenDialog> drop(const std::vector<std::string>& paths, std::vector<int> answers = {IDOK, IDOK},
                                 std::function<void(HWND)> beforeAnswer = nullptr)
    {
        std::function<bool(HWND)> passOver;
        if (!beforeAnswer) passOver = [](HWND dialog) { return isProgressDialog(dialog); };
        DialogWatcher watcher(std::move(answers), std::move(beforeAnswer), 10000, passOver);
        SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(makeDrop(paths)), 0);
        return watcher.finish();
    }

    std::string selected() const { return ui::maplist::text(ui::maplist::selection()); }

    TempDir downloads{"qmdl"};
};

}  // namespace

TEST_F(MapDropTest, DroppedFoldersAreCopiedAsMapsOfTheirNamesAndTheFirstIsSelected)
{
    makeMap("旧地图", {"x.txt"});
    writeMapFolder(downloads / "淺滩");
    writeMapFolder(downloads / "b map");
    const auto sourceTree = snapshotTree(downloads.path());

    const auto seen = drop({downloads / "淺滩", downloads / "b map"});

    EXPECT_TRUE(seen.empty()) << seen[0].text;
    EXPECT_EQ("", describeDifference(expectedMapTree(), snapshotTree(library / "淺滩")));
    EXPECT_EQ("", describeDifference(expectedMapTree(), snapshotTree(library / "b map")));
    EXPECT_EQ("", describeDifference(sourceTree, snapshotTree(downloads.path()))) << "a copy, not a move";
    EXPECT_EQ(sorted({"b map", "旧地图", "淺滩"}), listedMaps())
        << "the list is read again, and nothing else is in the library";
    EXPECT_EQ("淺滩", selected()) << "the first map of the drop";
    EXPECT_TRUE(IsWindowEnabled(window));
}

TEST_F(MapDropTest, ADroppedArchiveIsUnpackedWithoutItsTopFolderUnderItsOwnName)
{
    writeFile(downloads / "下载的地图.ZIP", mapArchive());
    writeFile(downloads / "flat.zip", mapArchive(""));

    const auto seen = drop({downloads / "下载的地图.ZIP", downloads / "flat.zip"});

    EXPECT_TRUE(seen.empty()) << seen[0].text;
    EXPECT_EQ("", describeDifference(expectedMapTree(), snapshotTree(library / "下载的地图")));
    EXPECT_EQ("", describeDifference(expectedMapTree(), snapshotTree(library / "flat")));
    EXPECT_EQ(sorted({"flat", "下载的地图"}), listedMaps());
    EXPECT_EQ("下载的地图", selected());
    EXPECT_TRUE(exists(downloads / "flat.zip")) << "the archive stays where it was";
}

TEST_F(MapDropTest, ANameTakenByAMapIsAskedAboutBeforeAnythingIsCopied)
{
    struct Row {
        int answer;
        const char* wantedMap;      // where the dropped map lands, or null
        bool oldMapKept;
    };
    const Row rows[] = {
        {IDYES, "图", false},
        {IDNO, "图 (2)", true},
        {IDCANCEL, nullptr, true},
    };
    for (bool archive : {false, true}) {
        for (const Row& row : rows) {
            const std::string what = std::string(archive ? "archive" : "folder") + ", answer " +
                                     std::to_string(row.answer);
            removeTree(library / "图");
            removeTree(library / "图 (2)");
            makeMap("图", {"old.txt"});
            const std::string source = archive ? downloads / "图.zip" : downloads / "图";
            if (archive)
                writeFile(source, mapArchive());
            else
                writeMapFolder(source);

            const auto seen = drop({source}, {row.answer, IDOK});

            ASSERT_EQ(1u, seen.size()) << what;
            EXPECT_EQ(kInfo, seen[0].caption);
            EXPECT_EQ(std::string("地图目录中已有地图“图”。\r\n\r\n是：用拖入的") + (archive ? "压缩包" : "文件夹") +
                          "替换它\r\n否：两个都保留，新的叫“图 (2)”\r\n取消：这次拖入的都不加入",
                      seen[0].text) << what;
            EXPECT_EQ((std::vector<int>{IDYES, IDNO, IDCANCEL}), seen[0].buttons) << what;
            EXPECT_EQ(row.oldMapKept, exists(library / "图\\old.txt")) << what;
            if (row.wantedMap) {
                EXPECT_EQ("", describeDifference(expectedMapTree(), snapshotTree(library / row.wantedMap))) << what;
                EXPECT_EQ(row.wantedMap, selected()) << what;
            }
            EXPECT_EQ(row.answer == IDNO, exists(library / "图 (2)")) << what;
            removeTree(source);
        }
    }
}

TEST_F(MapDropTest, CancelStopsTheWholeDropAndANameTheDropTakesIsNumberedWithoutAsking)
{
    makeMap("图", {"old.txt"});
    makeDir(downloads / "a");
    makeDir(downloads / "b");
    writeMapFolder(downloads / "a\\图");
    writeMapFolder(downloads / "b\\图");
    writeFile(downloads / "新.zip", mapArchive());
    const std::vector<std::string> paths = {downloads / "新.zip", downloads / "a\\图", downloads / "b\\图"};
    const auto before = snapshotTree(library.path());

    // The question comes before anything is copied, so Cancel leaves all.
    auto seen = drop(paths, {IDCANCEL, IDOK});
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("", describeDifference(before, snapshotTree(library.path())));

    // Yes for the map in the library; the second "图" of the drop then
    // meets the first one's name and is numbered without a question.
    seen = drop(paths, {IDYES, IDOK});
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("", describeDifference(expectedMapTree(), snapshotTree(library / "新")));
    EXPECT_EQ("", describeDifference(expectedMapTree(), snapshotTree(library / "图")));
    EXPECT_EQ("", describeDifference(expectedMapTree(), snapshotTree(library / "图 (2)")));
    EXPECT_EQ("新", selected()) << "the first of the drop, though an archive is unpacked after the copy";
}

// A library whose name ends in 淺 (9C 5C): its last byte is no separator,
// so maps land inside it, and a sibling folder that begins with its name is
// no folder of it.
TEST_F(MapDropTest, ALibraryEndingInATrailByteOfABackslashTakesDrops)
{
    ASSERT_EQ(std::string("\x9C\x5C"), "淺");
    const std::string shallow = downloads / "图淺";
    makeDir(shallow);
    ui::mapDir = shallow;
    ui::refreshMapList();
    writeMapFolder(downloads / "图淺滩");
    writeFile(downloads / "包.zip", mapArchive());

    const auto seen = drop({downloads / "图淺滩", downloads / "包.zip"});

    EXPECT_TRUE(seen.empty()) << seen[0].text;
    EXPECT_EQ("", describeDifference(expectedMapTree(), snapshotTree(shallow + "\\图淺滩")));
    EXPECT_EQ("", describeDifference(expectedMapTree(), snapshotTree(shallow + "\\包")));
    EXPECT_EQ(sorted({"包", "图淺滩"}), listedMaps()) << "nothing else in the library, no work folder";
    EXPECT_TRUE(exists(downloads / "图淺滩\\maps\\说明.txt")) << "a copy, not a move";
}

TEST_F(MapDropTest, WhatCannotBeAMapIsNamedAndNothingChanges)
{
    makeMap("已有", {"a.txt"});
    ui::refreshMapList();
    writeFile(downloads / "readme.txt", "text");
    writeFile(downloads / "地图 .zip", mapArchive());
    writeFile(downloads / "冰雪.rar", "Rar!");
    writeFile(downloads / "冰雪.7Z", "7z");
    // A .rar renamed to .zip is told by its first bytes, with a .rar's advice.
    writeFile(downloads / "冰雪改名.zip", std::string("Rar!\x1a\x07\x01\x00", 8) + "rest of it");
    const std::string parentOfLibrary = library.path().substr(0, library.path().rfind('\\'));
    struct Row {
        std::string path;
        const char* reason;
    };
    const std::vector<Row> rows = {
        {downloads / "readme.txt", "它不是文件夹，也不是.zip压缩包"},
        {downloads / "gone", "找不到它"},
        {library.path(), "它就是地图目录"},
        {library / "已有", "它已在地图目录中"},
        {parentOfLibrary, "地图目录在它里面"},
        {downloads / "地图 .zip", "它的名字不能用作地图名"},
        {downloads / "冰雪.rar", "Quenmark读不了这种压缩包"},
        {downloads / "冰雪.7Z", "Quenmark读不了这种压缩包"},
        {downloads / "冰雪改名.zip", "Quenmark读不了这种压缩包"},
    };
    const auto before = snapshotTree(library.path());
    std::vector<std::string> paths;
    std::string expected = kNotAdded;
    for (const Row& row : rows) {
        paths.push_back(row.path);
        expected += row.path + "（" + row.reason + "）\r\n";
    }
    expected += std::string("\r\n") + kWhatCanBeDropped +
                "\r\n.rar、.7z等压缩包请先用解压软件解压，再把解压出来的地图文件夹拖到窗口上；"
                "也可以把地图文件夹放进地图目录，然后选择“刷新”。";

    const auto seen = drop(paths, {IDOK});

    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(kInfo, seen[0].caption);
    EXPECT_EQ(expected, seen[0].text);
    EXPECT_TRUE(seen[0].hasIcon);
    EXPECT_EQ("", describeDifference(before, snapshotTree(library.path())));
    EXPECT_EQ((std::vector<std::string>{"已有"}), listedMaps());
}

// A drop never replaces one of the player's folders, however the library
// reaches it: the new map takes the next free name without a question, and
// one box says so.
TEST_F(MapDropTest, APlayerFolderIsNeverReplacedTheNewMapIsNumbered)
{
    const bool links = canMakeUnixLinks();
    writeTreeFile(library.path(), "流星\\game.exe", "the game");
    writeTreeFile(library.path(), "流星\\Quenmark备份\\0001\\原文件\\unit.ini", "saved");
    writeTreeFile(library.path(), "外层\\流星\\game.exe", "the other game");
    if (links) {
        ASSERT_TRUE(makeUnixLink(library / "流星", library / "gamelink"));
        ASSERT_TRUE(makeUnixLink(library / "流星\\Quenmark备份", library / "storelink"));
    }
    struct Row {
        const char* what;
        std::string gameFolder;
        const char* name;
        bool archive;
        bool needsLinks;
        const char* why;
    };
    const Row rows[] = {
        {"the game folder, a folder dropped", library / "流星", "流星", false, false, "“流星”是流星目录"},
        {"the game folder, an archive dropped", library / "流星", "流星", true, false, "“流星”是流星目录"},
        {"the folder holding the game", library / "外层\\流星", "外层", false, false, "“外层”包含流星目录"},
        {"a folder inside the game folder", library.path(), "外层", true, false, "“外层”在流星目录里"},
        {"a link to the game folder", library / "流星", "gamelink", false, true, "“gamelink”是流星目录"},
        {"a link to the store", library / "流星", "storelink", true, true,
         "“storelink”是Quenmark保存原文件的文件夹"},
    };
    for (const Row& row : rows) {
        if (row.needsLinks && !links) continue;
        SCOPED_TRACE(row.what);
        ui::gameDir = row.gameFolder;
        const std::string source = downloads / row.name + (row.archive ? ".zip" : "");
        if (row.archive) writeFile(source, mapArchive());
        else writeMapFolder(source);
        const std::string numbered = std::string(row.name) + " (2)";
        const auto before = snapshotTree(library.path());

        const auto seen = drop({source}, {IDOK, IDOK});

        ASSERT_EQ(1u, seen.size()) << "no question, one report";
        EXPECT_EQ(kInfo, seen[0].caption);
        EXPECT_EQ("下列拖入的地图改用了新的名字，地图目录中同名的文件夹没有被替换：\r\n“" + numbered + "”（" +
                      row.why + "）",
                  seen[0].text);
        EXPECT_EQ("", describeDifference(expectedMapTree(), snapshotTree(library / numbered)));
        auto after = snapshotTree(library.path());
        for (auto it = after.begin(); it != after.end();)
            it = it->first.compare(0, numbered.size(), numbered) == 0 ? after.erase(it) : std::next(it);
        EXPECT_EQ("", describeDifference(before, after));
        EXPECT_EQ(numbered, selected());
        removeTree(library / numbered);
        removeTree(source);
    }
    if (links) {
        removeUnixLink(library / "gamelink");
        removeUnixLink(library / "storelink");
    }
}

// No name that begins as the store's is a map, so none is made by a drop:
// with the library in the game folder such a drop would have replaced the
// store with its saved originals.
TEST_F(MapDropTest, ANameBeginningAsTheStoresIsNoMapName)
{
    ui::gameDir = library.path();
    writeTreeFile(library.path(), "Quenmark备份\\0001\\原文件\\unit.ini", "saved");
    writeMapFolder(downloads / "Quenmark备份");
    writeFile(downloads / "quenmark备份.zip", mapArchive());
    writeMapFolder(downloads / "Quenmark备份（损坏 2026-12-14）");
    const auto before = snapshotTree(library.path());
    const std::string reason = "（以Quenmark备份开头的名字留给Quenmark保存原文件的文件夹，不能用作地图名）\r\n";

    const auto seen = drop({downloads / "Quenmark备份", downloads / "quenmark备份.zip",
                            downloads / "Quenmark备份（损坏 2026-12-14）"});

    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(kNotAdded + (downloads / "Quenmark备份") + reason + (downloads / "quenmark备份.zip") + reason +
                  (downloads / "Quenmark备份（损坏 2026-12-14）") + reason + "\r\n" + kWhatCanBeDropped,
              seen[0].text);
    EXPECT_EQ("", describeDifference(before, snapshotTree(library.path())));
}

// An old map that is a link goes as a link alone, never with what it leads
// to. Wine keeps such a link (it cannot remove a Unix link through the
// system's calls): the new map is numbered then, and the box says why.
TEST_F(MapDropTest, AnOldMapThatIsALinkGoesAsALinkAlone)
{
    if (!canMakeUnixLinks()) GTEST_SKIP() << "needs Wine's Unix links";
    TempDir outside("qmoutside");
    writeTreeFile(outside.path(), "target\\keep.txt", "must survive");
    ASSERT_TRUE(makeUnixLink(outside / "target", library / "链接图"));
    for (bool archive : {false, true}) {
        SCOPED_TRACE(archive ? "archive" : "folder");
        const std::string source = downloads / (archive ? "链接图.zip" : "链接图");
        if (archive) writeFile(source, mapArchive());
        else writeMapFolder(source);

        const auto seen = drop({source}, {IDYES, IDOK});

        EXPECT_EQ("must survive", readFile(outside / "target\\keep.txt"));
        EXPECT_EQ((std::vector<std::string>{"keep.txt"}), [&] {
            std::vector<std::string> names;
            for (const auto& item : snapshotTree(outside / "target")) names.push_back(item.first);
            return names;
        }()) << "nothing was added to what the link leads to";
        ASSERT_LE(1u, seen.size());
        EXPECT_EQ(std::string("地图目录中已有地图“链接图”。\r\n\r\n是：用拖入的") + (archive ? "压缩包" : "文件夹") +
                      "替换它\r\n否：两个都保留，新的叫“链接图 (2)”\r\n取消：这次拖入的都不加入",
                  seen[0].text);
        const bool linkKept = GetFileAttributesA((library / "链接图").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT;
        const std::string placed = linkKept ? "链接图 (2)" : "链接图";
        EXPECT_EQ("", describeDifference(expectedMapTree(), snapshotTree(library / placed)));
        if (linkKept) {
            ASSERT_EQ(2u, seen.size());
            EXPECT_EQ("下列拖入的地图改用了新的名字，地图目录中同名的文件夹没有被替换：\r\n“链接图 (2)”（“链接图”是一个链接，"
                      "Windows没有让Quenmark只删除链接本身）",
                      seen[1].text);
            removeTree(library / placed);
        } else {
            EXPECT_EQ(1u, seen.size());
            removeTree(library / placed);
            ASSERT_TRUE(makeUnixLink(outside / "target", library / "链接图"));
        }
        EXPECT_EQ(placed, selected());
        removeTree(source);
    }
    removeUnixLink(library / "链接图");
}

// A dropped folder that replaces a loaded map of the same name: the game
// folder still holds the version it replaced, and the player is asked
// whether to load the new one. No leaves the game folder; Yes loads it as
// a second load does, the earlier load taken out first.
TEST_F(MapDropTest, ReplacingALoadedMapAsksWhetherToLoadTheNewVersion)
{
    makeDir(library / "冰雪");
    writeTreeFile(library / "冰雪", "a.txt", "old");
    ASSERT_TRUE(listAndSelect("冰雪"));
    {
        DialogWatcher loaded({IDOK});
        ui::loadSelectedMap();
        ASSERT_EQ("已载入地图！", loaded.finish().back().text);
    }
    makeDir(downloads / "冰雪");
    writeTreeFile(downloads / "冰雪", "a.txt", "new");
    const std::string question = "“冰雪”已载入流星目录。是否换成刚拖入的新版本？";

    auto seen = drop({downloads / "冰雪"}, {IDYES, IDNO});
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(question, seen[1].text);
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), seen[1].buttons);
    EXPECT_EQ("new", readFile(library / "冰雪\\a.txt")) << "the library has the new version";
    EXPECT_EQ("old", readFile(game / "a.txt")) << "No leaves the game folder alone";

    writeTreeFile(downloads / "冰雪", "a.txt", "newer");
    seen = drop({downloads / "冰雪"}, {IDYES, IDYES, IDOK});
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(question, seen[1].text);
    EXPECT_EQ("已载入地图！", seen[2].text);
    EXPECT_EQ("newer", readFile(game / "a.txt"));
    const auto maps = record::loadedMaps(game.path());
    ASSERT_EQ(1u, maps.size()) << "loaded once, the earlier load taken out";
    EXPECT_EQ("冰雪", maps[0].name);
    EXPECT_EQ("冰雪", selected());

    // A replaced map that is not loaded asks nothing more.
    makeMap("m2", {"b.txt"});
    makeDir(downloads / "m2");
    writeTreeFile(downloads / "m2", "b.txt", "new m2");
    ui::refreshMapList();
    seen = drop({downloads / "m2"}, {IDYES, IDOK});
    EXPECT_EQ(1u, seen.size());
}

TEST_F(MapDropTest, WithoutAListedLibraryADropIsRefused)
{
    writeMapFolder(downloads / "m");
    for (const std::string& missing : {std::string(), downloads / "no library"}) {
        ui::mapDir = missing;
        ui::refreshMapList();
        const auto seen = drop({downloads / "m"}, {IDOK});
        ASSERT_EQ(1u, seen.size()) << missing;
        EXPECT_EQ(std::string("请先设置地图目录，再把地图拖到窗口上。\r\n\r\n") + kWhatCanBeDropped, seen[0].text);
        EXPECT_FALSE(exists(downloads / "no library"));
    }
}

// A folder typed into the box is not the listed one: the drop waits for
// the player to list it, and neither folder changes.
TEST_F(MapDropTest, ALibraryTypedButNotListedAsksForRefreshFirst)
{
    writeMapFolder(downloads / "m");
    TempDir typed("qmtyped");
    ui::mapDir = typed.path();
    const auto before = snapshotTree(library.path());

    const auto seen = drop({downloads / "m"}, {IDOK});

    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("“地图：”里的地图目录还没有列出。请先选择“刷新”，再把地图拖到窗口上。", seen[0].text);
    EXPECT_EQ("", describeDifference(before, snapshotTree(library.path())));
    EXPECT_TRUE(snapshotTree(typed.path()).empty());

    ui::mapDir = library.path();
}

TEST_F(MapDropTest, AnArchiveThatCannotBeUnpackedIsReportedAndLeavesNothing)
{
    const std::string good = mapArchive();
    struct Row {
        const char* file;
        std::string bytes;
        const char* reasonPart;
    };
    const std::vector<Row> rows = {
        {"cut.zip", good.substr(0, good.size() / 2), ""},
        {"escape.zip", zipArchive({zipItem("../evil.txt")}), "evil.txt"},
        {"drive.zip", zipArchive({zipItem("C:\\evil.txt")}), "evil.txt"},
    };
    writeMapFolder(downloads / "fine");
    std::vector<std::string> paths;
    for (const Row& row : rows) {
        writeFile(downloads / row.file, row.bytes);
        paths.push_back(downloads / row.file);
    }
    paths.push_back(downloads / "fine");

    const auto seen = drop(paths, {IDOK});

    ASSERT_EQ(1u, seen.size());
    const std::string& text = seen[0].text;
    EXPECT_EQ(0u, text.find(kNotAdded)) << text;
    EXPECT_NE('\n', text.back()) << "no stray line break at the end";
    for (const char* jargon : {"CRC", "Deflate", "条目", "压缩炸弹", "错误 "})
        EXPECT_EQ(std::string::npos, text.find(jargon)) << jargon << "\n" << text;
    for (const Row& row : rows) {
        const std::size_t at = text.find(downloads / row.file + "（");
        ASSERT_NE(std::string::npos, at) << row.file << "\n" << text;
        EXPECT_NE(std::string::npos, text.find(row.reasonPart, at)) << row.file << "\n" << text;
    }
    EXPECT_EQ((std::vector<std::string>{"fine"}), listedMaps()) << "the rest of the drop is added";
    EXPECT_EQ((std::map<std::string, std::string>{}), snapshotTree(library.path(), "fine"))
        << "no part of a refused archive, no work folder";
}

namespace {

std::atomic<bool> g_cancelTaken{false};

// The unpack's step hook: holds the unpack at its first entry until the
// progress dialog has taken the Cancel pressed on it (it disables its
// Cancel button then), so the unpack cannot end before the cancel, however
// fast the machine. Gives up after 10 s; the map is then unpacked whole
// and the test fails.
void holdUntilCancelled(const char* step, unsigned)
{
    if (std::strcmp(step, "entry") != 0 || g_cancelTaken) return;
    if (waitForCancelTaken(10000)) g_cancelTaken = true;
}

// The hook for one test's lifetime.
struct StepHookFor {
    explicit StepHookFor(archive::StepHook hook) { archive::setStepHook(hook); }
    ~StepHookFor() { archive::setStepHook(nullptr); }
};

}  // namespace

TEST_F(MapDropTest, CancellingTheUnpackLeavesNothingBehind)
{
    // Big enough for the dialog to show at once.
    std::vector<ZipItem> items;
    for (int i = 0; i < 40; ++i) items.push_back(zipItem("big/" + std::to_string(i) + ".bin", noise(1 << 20, i)));
    writeFile(downloads / "big.zip", zipArchive(items));
    g_cancelTaken = false;
    const StepHookFor hook(holdUntilCancelled);

    std::atomic<bool> windowEnabled{true};
    std::string caption;
    std::atomic<bool> progressBar{false};
    const auto seen = drop({downloads / "big.zip"}, {IDCANCEL}, [&](HWND dialog) {
        progressBar = isProgressDialog(dialog);
        windowEnabled = IsWindowEnabled(window) != FALSE;
        char text[128] = {};
        GetWindowTextA(dialog, text, sizeof(text));
        caption = text;
    });

    ASSERT_EQ(1u, seen.size()) << "the progress dialog";
    EXPECT_TRUE(g_cancelTaken) << "the dialog took the Cancel while the unpack waited";
    EXPECT_TRUE(progressBar);
    EXPECT_EQ(kUnpackTitle, caption);
    EXPECT_FALSE(windowEnabled) << "the program's windows wait while it unpacks";
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ((std::map<std::string, std::string>{}), snapshotTree(library.path()));
    EXPECT_TRUE(listedMaps().empty());
}

TEST_F(MapDropTest, WorkFoldersOfTheLibraryAreNotListed)
{
    makeMap("~Quenmark解压中-0123ABCD.tmp");
    makeMap("~Quenmark解压中-notmine.tmp");
    makeMap("m");
    ui::refreshMapList();
    EXPECT_EQ(sorted({"m", "~Quenmark解压中-notmine.tmp"}), listedMaps());
}
