// The boxes of what the install record refuses to take on trust: a record
// that cannot be read now, a system without SHA-256, a link in the game
// folder, and a disk whose room cannot be read or is too small, each said
// in one box, with nothing copied and no set-aside offered.
#include <gtest/gtest.h>
#include <windows.h>

#include "common/scoped_win.h"
#include "common/sha256.h"
#include "common/system_reason.h"
#include "record/disk_room.h"
#include "record/test_seams.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/map_fixture.h"
#include "support/unix_link.h"
#include "ui/commands/map_commands.h"
#include "ui/commands/record_commands.h"

using namespace testing_support;
using namespace ui;

namespace {

constexpr int kYesToAll = 12807;

}  // namespace

class RecordCommandsGuardTest : public MapFixture {
protected:
    void SetUp() override
    {
        MapFixture::SetUp();
        writeFile(game / "a.txt", "original a");
        makeMap("m1", {"a.txt", "sub\\new.txt"});
        makeMap("m2", {"b.txt"});
    }

    // The load of `name` as the player makes it; the boxes it showed.
    std::vector<SeenDialog> load(const std::string& name, std::vector<int> answers)
    {
        EXPECT_TRUE(listAndSelect(name));
        DialogWatcher watcher(std::move(answers));
        loadSelectedMap();
        return watcher.join();
    }
};

// A record held shut by another program, or no SHA-256 from the system, is
// no damage: the menu has no damaged line, the commands and a load say what
// stands in the way in a box with OK alone, and nothing changes.
TEST_F(RecordCommandsGuardTest, WhatCannotBeCheckedNowIsSaidWithoutASetAside)
{
    ASSERT_EQ("已载入地图！", load("m1", {kYesToAll, IDOK}).back().text);
    const std::string recordFile = game / "Quenmark备份\\0001\\记录.txt";
    const auto before = snapshotTree(game.path());
    {
        win::ScopedHandle held(CreateFileA(recordFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held.valid());
        const MenuWatcher::Seen menu = rightClickList({VK_ESCAPE});
        ASSERT_EQ(6u, menu.items.size()) << "no damaged line";
        EXPECT_FALSE(menu.states[3] & (MF_GRAYED | MF_DISABLED)) << "so that the command can say why";

        const std::string why = "\r\n文件：" + recordFile + "\r\n原因：" + text::systemReason(ERROR_SHARING_VIOLATION) +
                                "\r\n它多半正被其他程序使用（例如杀毒软件），请等那个程序用完（或关掉它）后再试。";
        DialogWatcher restoring({IDYES, IDOK});
        rightClickList(MenuWatcher::choose(3));
        const auto& restored = restoring.join();
        ASSERT_EQ(2u, restored.size());
        EXPECT_EQ("无法读取流星目录的备份记录来核对它，什么也没有改动。这不说明备份已损坏：它和其中保存的原文件都原样保留。" + why,
                  restored[1].text);
        EXPECT_EQ(std::vector<int>{IDOK}, restored[1].buttons) << "no set-aside offered";

        const auto loaded = load("m2", {IDOK});
        ASSERT_EQ(1u, loaded.size());
        EXPECT_EQ("无法读取流星目录的备份记录来核对它，地图未载入，流星目录没有改动。"
                  "这不说明备份已损坏：它和其中保存的原文件都原样保留。" + why,
                  loaded[0].text);
        EXPECT_EQ(std::vector<int>{IDOK}, loaded[0].buttons);
    }
    EXPECT_EQ(before, snapshotTree(game.path()));

    win::setSha256Fault(ERROR_MOD_NOT_FOUND);
    DialogWatcher restoring({IDYES, IDOK});
    rightClickList(MenuWatcher::choose(3));
    const auto& restored = restoring.join();
    const auto loaded = load("m2", {IDOK});
    win::setSha256Fault(0);
    const std::string reason = "\r\n原因：" + text::systemReason(ERROR_MOD_NOT_FOUND);
    ASSERT_EQ(2u, restored.size());
    EXPECT_EQ("Windows无法计算SHA-256（系统的bcrypt.dll不能用），Quenmark无法核对备份记录和保存的原文件，"
              "什么也没有改动。这不说明备份已损坏，它原样保留。" + reason,
              restored[1].text);
    EXPECT_EQ(std::vector<int>{IDOK}, restored[1].buttons);
    ASSERT_EQ(1u, loaded.size());
    EXPECT_EQ("Windows无法计算SHA-256（系统的bcrypt.dll不能用），Quenmark无法记下载入的文件以便日后卸载，"
              "地图未载入，流星目录没有改动。" + reason,
              loaded[0].text);
    EXPECT_EQ(before, snapshotTree(game.path()));

    DialogWatcher again({IDYES, IDOK});
    rightClickList(MenuWatcher::choose(3));
    EXPECT_EQ("已还原全部原文件！", again.join().at(1).text);
    EXPECT_EQ("original a", readFile(game / "a.txt"));
}

namespace {

bool g_roomReadable = true;

// The game folder's disk has room; its folder "sub" is on a second disk
// with none.
bool subOnAFullDisk(const std::string& folder, record::DiskRoom* room, DWORD* error)
{
    if (!g_roomReadable) {
        *error = ERROR_NOT_READY;
        return false;
    }
    const bool sub = folder.size() > 4 && folder.compare(folder.size() - 4, 4, "\\sub") == 0;
    room->serial = sub ? 2 : 1;
    room->cluster = 4096;
    room->free = sub ? 0 : 1ull << 40;
    return true;
}

}  // namespace

// A load that would write through a link in the game folder, or onto a disk
// whose room cannot be read or is too small, is refused in one box that
// names the folder, before anything is saved or copied.
TEST_F(RecordCommandsGuardTest, ALoadThroughALinkOrOntoADiskWithoutRoomSaysWhere)
{
    struct Row {
        const char* what;
        bool link;  // "sub" is a link to a folder outside
        bool readable;
        std::string text;
    };
    const Row rows[] = {
        {"a link", true, true,
         "流星目录中的这一项是链接（符号链接或目录联接），载入会把地图的文件写到它指向的地方，卸载也无法还原，"
         "地图未载入：\r\nsub"},
        {"free space that cannot be read", false, false,
         "无法读取磁盘的可用空间，地图未载入，流星目录没有改动。\r\n文件夹：" + game.path() + "\r\n原因：" +
             text::systemReason(ERROR_NOT_READY)},
        {"a folder on a full disk", false, true,
         "流星目录中“sub”所在的磁盘空间不足，地图未载入，流星目录没有改动。\r\n需要：4 KB（地图4 KB，备份原文件0 KB，"
         "另留0 KB）\r\n可用：0 KB\r\n请腾出磁盘空间后再载入。"},
    };
    TempDir outside("qmoutside");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.link) {
            if (!canMakeUnixLinks()) continue;
            ASSERT_TRUE(makeUnixLink(outside.path(), game / "sub"));
        } else {
            makeDir(game / "sub");
            record::setDiskRoomProbe(subOnAFullDisk);
            g_roomReadable = row.readable;
        }
        const auto before = snapshotTree(game.path());
        const auto seen = load("m1", {IDOK});
        record::setDiskRoomProbe(nullptr);
        ASSERT_EQ(1u, seen.size()) << "no replace question: the copy never started";
        EXPECT_EQ(row.text, seen[0].text);
        EXPECT_EQ(before, snapshotTree(game.path()));
        EXPECT_FALSE(exists(game / "Quenmark备份"));
        EXPECT_FALSE(exists(outside / "new.txt"));
        if (row.link) removeUnixLink(game / "sub");
        else removeTree(game / "sub");
    }
}
