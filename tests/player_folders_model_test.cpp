// A seeded model of drops that replace and deletes against a world of the
// player's folders: a game folder with its files, its store with saved
// originals, a store set aside, and links in the library to the game
// folder, to its store, to the folder holding it and to a folder outside.
// After every step no byte of the player's folders is lost and every link
// still leads where it did. Real windows, drops, copies and boxes.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <random>
#include <string>
#include <vector>

#include "common/folder_identity.h"
#include "support/drops.h"
#include "support/map_fixture.h"
#include "support/unix_link.h"
#include "support/zip_writer.h"
#include "ui/commands/map_commands.h"

using namespace testing_support;

namespace {

// What the steps act on: plain maps, and the names that reach the player's
// folders or a link.
struct Target {
    const char* name;
    bool guarded;  // one of the player's folders, or a link
};
const Target kTargets[] = {
    {"m1", false}, {"m2", false}, {"流星", false},  // named like the game folder, but a map
    {"外层", true}, {"gamelink", true}, {"storelink", true}, {"uplink", true}, {"outlink", true},
};
const char* const kLinks[] = {"gamelink", "storelink", "uplink", "outlink"};

}  // namespace

class PlayerFoldersModel : public MapFixture {};

TEST_F(PlayerFoldersModel, SeededDropsAndDeletesLoseNothingOfThePlayers)
{
    if (!canMakeUnixLinks()) GTEST_SKIP() << "needs Wine's Unix links";
    TempDir world("qmmodel");
    const std::string lib = world / "lib";
    const std::string holder = lib + "\\外层";
    const std::string gameFolder = holder + "\\流星";
    writeTreeFile(world.path(), "lib\\外层\\流星\\game.exe", "the game");
    writeTreeFile(gameFolder, "data\\unit.ini", "the player's edit");
    writeTreeFile(gameFolder, "Quenmark备份\\0001\\记录.txt", "record");
    writeTreeFile(gameFolder, "Quenmark备份\\0001\\原文件\\data\\unit.ini", "saved original");
    writeTreeFile(gameFolder, "Quenmark备份（损坏 2026-12-14）\\0001\\原文件\\data\\unit.ini", "saved earlier");
    writeTreeFile(world.path(), "outside\\keep.txt", "outside");
    const std::string targets[] = {gameFolder, gameFolder + "\\Quenmark备份", holder, world / "outside"};
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(makeUnixLink(targets[i], lib + "\\" + kLinks[i]));
    files::Identity leadsTo[4];
    for (int i = 0; i < 4; ++i) leadsTo[i] = files::readIdentity(targets[i]).identity;
    for (const Target& target : kTargets) {
        writeTreeFile(world.path(), std::string("dl\\folders\\") + target.name + "\\map.txt", target.name);
        writeFile(world / "dl\\" + target.name + ".zip", zipArchive({zipItem("map.txt", target.name)}));
    }
    const auto holderBefore = snapshotTree(holder);
    const auto outsideBefore = snapshotTree(world / "outside");
    ui::gameDir = gameFolder;

    unsigned hits = 0;
    for (unsigned seed : {11u, 23u, 37u}) {
        std::mt19937 random(seed);
        for (int step = 0; step < 12; ++step) {
            const Target& target = kTargets[random() % (sizeof(kTargets) / sizeof(kTargets[0]))];
            const unsigned op = random() % 3;
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) + ", " +
                         (op == 0 ? "drop a folder " : op == 1 ? "drop an archive " : "delete ") + target.name);
            ui::mapDir = lib;
            ui::refreshMapList();
            DialogWatcher watcher({IDYES, IDYES, IDYES}, nullptr, 10000, isProgressDialog);
            if (op < 2) {
                const std::string source = op == 0 ? world / "dl\\folders\\" + target.name
                                                   : world / "dl\\" + target.name + ".zip";
                SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(makeDrop({source})), 0);
            } else {
                // A store is not listed: the entry is put in the list by hand.
                if (!listAndSelect(target.name)) {
                    ui::maplist::add(target.name);
                    ui::maplist::select(ui::maplist::count() - 1);
                }
                ui::deleteSelectedMap();
            }
            watcher.finish();
            if (target.guarded) ++hits;

            ASSERT_EQ("", describeDifference(holderBefore, snapshotTree(holder)));
            ASSERT_EQ("", describeDifference(outsideBefore, snapshotTree(world / "outside")));
            for (int i = 0; i < 4; ++i) {
                const files::IdentityRead link = files::readIdentity(lib + "\\" + kLinks[i]);
                // A link may go as a link alone; one that stays leads where it did.
                if (link.state != files::IdentityRead::State::Missing) {
                    ASSERT_TRUE(link.identity == leadsTo[i]) << kLinks[i];
                }
            }
        }
    }
    EXPECT_LT(0u, hits) << "no step reached a player's folder or a link";
    for (const char* link : kLinks) removeUnixLink(lib + "\\" + link);
}
