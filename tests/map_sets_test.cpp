// Sets of maps (方案) as the player meets them: saved, switched and deleted
// through the list menu's sub-menu and the program's boxes, the game folder
// checked byte for byte against a plain model after each switch.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstring>

#include "record/install_store.h"
#include "record/test_seams.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/main_window_fixture.h"
#include "support/record_world.h"
#include "ui/commands/map_sets.h"
#include "ui/commands/record_texts.h"
#include "ui/commands/set_texts.h"
#include "ui/list/map_library.h"

using namespace testing_support;

namespace {

constexpr int kSetsItem = 5;  // "方案" in the list menu while no record is damaged
constexpr int kNameEdit = 100;

// Holds the switch where its first load starts copying until the progress
// dialog has taken the Cancel pressed on it (its Cancel button goes grey),
// so the cancel falls between that map and the next however fast the
// machine. Gives up after 10 s.
std::atomic<bool> g_cancelTaken{false};
void holdUntilCancelled(const char* step, unsigned)
{
    if (std::strcmp(step, "copying") != 0 || g_cancelTaken) return;
    if (waitForCancelTaken(10000)) g_cancelTaken = true;
}

struct StepHookFor {
    explicit StepHookFor(record::StepHook hook) { record::setStepHook(hook); }
    ~StepHookFor() { record::setStepHook(nullptr); }
};

}  // namespace

class MapSetsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(create());
        ui::mapDir = world.library();
        ui::gameDir = world.game();
        ui::refreshMapList();
    }

    std::string setsFile() const { return run / ui::kSetsFileName; }

    // The boxes of one menu command: each answer in turn; the name box gets
    // the next of `names` typed in first, progress dialogs are passed over.
    std::vector<SeenDialog> throughMenu(std::vector<WPARAM> keys, std::vector<int> answers,
                                        std::vector<std::string> names = {})
    {
        std::size_t typed = 0;
        DialogWatcher watcher(
            std::move(answers),
            [&](HWND dialog) {
                if (GetDlgItem(dialog, kNameEdit) && typed < names.size())
                    SetDlgItemTextA(dialog, kNameEdit, names[typed++].c_str());
            },
            60000, isProgressDialog);
        const MenuWatcher::Seen menu = rightClickList(std::move(keys));
        EXPECT_TRUE(menu.shown);
        return watcher.join();
    }

    static std::vector<WPARAM> sets(int item) { return MenuWatcher::chooseIn(kSetsItem, item); }

    std::vector<std::string> loadedNow() const
    {
        std::vector<std::string> names;
        for (const record::LoadedMap& m : record::loadedMaps(world.game())) names.push_back(m.name);
        return names;
    }

    RecordWorld world;
};

// Two sets saved from what is loaded and one from nothing; switching among
// them leaves the game folder as the model says each time, and the empty
// set gives back the original game folder. A set is deleted through its
// own sub-menu.
TEST_F(MapSetsTest, SetsAreSavedSwitchedAndDeletedThroughTheMenu)
{
    // 0 甲, 1 乙, 2 淺, 3 丁.
    auto seen = throughMenu(sets(0), {IDOK, IDOK}, {"空"});
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(ui::kSetNamePrompt, seen[0].text);
    EXPECT_EQ(ui::kSetNameCaption, seen[0].caption);
    EXPECT_EQ((std::vector<int>{IDOK, IDCANCEL}), seen[0].buttons);
    EXPECT_EQ("已存为方案“空”：没有地图（换成它会卸载全部地图）", seen[1].text);

    ASSERT_TRUE(world.load(0));
    ASSERT_TRUE(world.load(1));
    seen = throughMenu(sets(0), {IDOK, IDOK}, {"方案一"});
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("已存为方案“方案一”：甲、乙", seen[1].text);

    ASSERT_TRUE(record::takeOutAll(world.game()).complete());
    ASSERT_TRUE(world.load(2));
    ASSERT_TRUE(world.load(3));
    // An empty name is refused and asked again; a name taken asks whether
    // to replace it (No asks again).
    seen = throughMenu(sets(0), {IDOK, IDOK, IDOK, IDNO, IDOK, IDOK}, {"", "方案一", "方案二"});
    ASSERT_EQ(6u, seen.size());
    EXPECT_EQ(ui::kEmptySetNameText, seen[1].text);
    EXPECT_EQ("已经有名为“方案一”的方案。是否用现在载入的地图替换它？", seen[3].text);
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), seen[3].buttons);
    EXPECT_EQ("已存为方案“方案二”：淺、丁", seen[5].text);
    EXPECT_EQ("[空]\r\n\r\n[方案一]\r\n1=甲\r\n2=乙\r\n\r\n[方案二]\r\n1=淺\r\n2=丁\r\n\r\n", readFile(setsFile()));
    EXPECT_FALSE(exists(setsFile() + ".新"));

    const MenuWatcher::Seen menu = rightClickList({VK_ESCAPE});
    ASSERT_EQ(6u, menu.items.size());
    EXPECT_EQ("方案", menu.items[kSetsItem]);
    EXPECT_EQ((std::vector<std::string>{"把已载入的地图存为方案…", "换成方案“空”", "换成方案“方案一”",
                                        "换成方案“方案二”", "删除方案…"}),
              menu.subItems[kSetsItem]);

    // One question for the whole switch: the game's files the loads
    // replace, and the loaded maps' files, 甲's replaced by 乙.
    seen = throughMenu(sets(2), {IDYES, IDOK});
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("换成方案“方案一”：\r\n卸载：丁、淺\r\n载入：甲、乙\r\n\r\n会替换流星目录中的3个文件，原文件保存在备份中。"
              "\r\n\r\n会替换已载入地图的文件：\r\n甲（2个文件）\r\n\r\n是否继续？",
              seen[0].text);
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), seen[0].buttons);
    EXPECT_EQ("已换成方案“方案一”！", seen[1].text);
    EXPECT_EQ(describeDifference(world.expected({0, 1}), world.actual()), "");
    EXPECT_EQ((std::vector<std::string>{"甲", "乙"}), loadedNow());

    seen = throughMenu(sets(3), {IDYES, IDOK});
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("已换成方案“方案二”！", seen[1].text);
    EXPECT_EQ(describeDifference(world.expected({2, 3}), world.actual()), "");

    // Nothing to replace: no question.
    seen = throughMenu(sets(1), {IDOK});
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("已换成方案“空”！", seen[0].text);
    EXPECT_EQ(describeDifference(world.originals(), world.actual()), "");
    EXPECT_FALSE(exists(world.game() + "\\" + record::kStoreName));

    seen = throughMenu({MenuWatcher::kChoose + kSetsItem, MenuWatcher::kChooseInSubMenu + 4,
                        MenuWatcher::kChooseInSubMenu + 2},
                       {IDYES});
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("是否删除方案“方案二”？\r\n删除的只是这份名单，地图和流星目录都不会改动。", seen[0].text);
    EXPECT_EQ("[空]\r\n\r\n[方案一]\r\n1=甲\r\n2=乙\r\n\r\n", readFile(setsFile()));
}

// A set naming a map the library no longer has: the rest is loaded and the
// box names it. A cancel between maps leaves what was loaded recorded and
// says what is loaded and what is not; switching again keeps the loaded
// map as it is and loads the rest.
TEST_F(MapSetsTest, AMissingMapIsNamedAndACancelStopsBetweenMaps)
{
    writeFile(setsFile(), "[大]\r\n1=甲\r\n2=已删除\r\n3=乙\r\n4=淺\r\n");
    g_cancelTaken = false;
    std::vector<SeenDialog> seen;
    {
        const StepHookFor hook(holdUntilCancelled);
        DialogWatcher watcher({IDYES, IDCANCEL, IDOK}, nullptr, 60000);
        rightClickList(sets(1));
        seen = watcher.join();
    }
    ASSERT_EQ(3u, seen.size());
    EXPECT_TRUE(g_cancelTaken);
    EXPECT_NE(std::string::npos, seen[0].text.find("载入：甲、乙、淺")) << seen[0].text;
    EXPECT_EQ("换成方案“大”已取消。\r\n\r\n现在已载入：甲\r\n方案中没有载入的：乙、淺\r\n"
              "地图目录里已没有这些地图，没有载入：已删除",
              seen[2].text);
    EXPECT_EQ(describeDifference(world.expected({0}), world.actual()), "");

    const auto before = record::loadedMaps(world.game());
    seen = throughMenu(sets(1), {IDYES, IDOK});
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(std::string::npos, seen[0].text.find("卸载")) << "甲 stays loaded: " << seen[0].text;
    EXPECT_EQ("已换成方案“大”！\r\n地图目录里已没有这些地图，没有载入：已删除", seen[1].text);
    EXPECT_EQ(describeDifference(world.expected({0, 1, 2}), world.actual()), "");
    const auto after = record::loadedMaps(world.game());
    ASSERT_EQ(3u, after.size());
    EXPECT_EQ(before.at(0).id, after[0].id) << "the same load of 甲, not a new one";
}

// A sets file that may not be replaced: saving and deleting say so, and
// the file keeps every set it had.
TEST_F(MapSetsTest, AReadOnlySetsFileIsSaidAndKeptAsItWas)
{
    const std::string kept = "[旧]\r\n1=甲\r\n\r\n";
    writeFile(setsFile(), kept);
    ASSERT_TRUE(SetFileAttributesA(setsFile().c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(world.load(1));
    auto seen = throughMenu(sets(0), {IDOK, IDOK}, {"新"});
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(0u, seen[1].text.find("无法保存方案文件，方案没有改动，原来的方案文件原样保留。\r\n文件：" + setsFile() +
                                    "\r\n原因："))
        << seen[1].text;
    seen = throughMenu({MenuWatcher::kChoose + kSetsItem, MenuWatcher::kChooseInSubMenu + 2,
                        MenuWatcher::kChooseInSubMenu + 0},
                       {IDYES, IDOK});
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(0u, seen[1].text.find("无法保存方案文件")) << seen[1].text;
    EXPECT_EQ(kept, readFile(setsFile()));
    EXPECT_FALSE(exists(setsFile() + ".新"));
    SetFileAttributesA(setsFile().c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A take-out of the switch that leaves a file the game changed since its
// load: the box says where the switch stopped, then the question whether
// to keep the changed file, as after the take-out command.
TEST_F(MapSetsTest, AChangedFileStopsTheSwitchAndCanBeKept)
{
    writeFile(setsFile(), "[空]\r\n");
    ASSERT_TRUE(world.load(0));
    const std::string changed = world.game() + "\\data\\a.txt";
    writeFile(changed, "the game's own update of a.txt");
    std::vector<SeenDialog> seen = throughMenu(sets(1), {IDOK, IDYES, IDOK});
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(0u, seen[0].text.find("换成方案“空”在卸载地图甲时停下了：\r\n")) << seen[0].text;
    EXPECT_NE(std::string::npos, seen[0].text.find("data\\a.txt")) << seen[0].text;
    EXPECT_NE(std::string::npos, seen[0].text.find("\r\n\r\n现在已载入：甲")) << seen[0].text;
    EXPECT_EQ(ui::kKeepCurrentQuestion, seen[1].text);
    EXPECT_EQ("已保留这些文件的当前版本。", seen[2].text);
    std::map<std::string, std::string> expected = world.originals();
    expected["data\\a.txt"] = "the game's own update of a.txt";
    EXPECT_EQ(describeDifference(expected, world.actual()), "");
    EXPECT_TRUE(loadedNow().empty());
}

// A load of the switch that is refused after an earlier one went in: the
// earlier load stays, recorded, and the box names the refusal and what is
// loaded now.
TEST_F(MapSetsTest, ALoadRefusedMidwayLeavesTheEarlierLoadsAndSaysWhy)
{
    writeFile(setsFile(), "[两]\r\n1=甲\r\n2=乙\r\n");
    writeFile(world.mapFolder(1) + "\\" + record::kStoreName, "a map item named like the store");
    std::vector<SeenDialog> seen = throughMenu(sets(1), {IDYES, IDOK});
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(0u, seen[1].text.find("换成方案“两”在载入地图乙时停下了：\r\n地图中含有与备份文件夹同名的项")) << seen[1].text;
    EXPECT_NE(std::string::npos, seen[1].text.find("\r\n\r\n现在已载入：甲\r\n方案中没有载入的：乙")) << seen[1].text;
    EXPECT_EQ(describeDifference(world.expected({0}), world.actual()), "");
    EXPECT_EQ((std::vector<std::string>{"甲"}), loadedNow());
}
