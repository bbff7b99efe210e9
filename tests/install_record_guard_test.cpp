// What the install record refuses to take on trust: a record that cannot be
// checked now is not called damaged, the lock stays held while a damaged
// store is set aside, the room a load needs is counted as each disk counts
// it, and no load writes through a link in the game folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>

#include "common/scoped_win.h"
#include "common/sha256.h"
#include "record/disk_room.h"
#include "record/install_store.h"
#include "record/load_sequence.h"
#include "record/store.h"
#include "record/store_aside.h"
#include "record/test_seams.h"
#include "support/crash_child.h"
#include "support/files.h"
#include "support/record_world.h"
#include "support/unix_link.h"

using namespace testing_support;

namespace {

std::string storeOf(const RecordWorld& world) { return world.game() + "\\" + record::kStoreName; }

// A load that must not reach its copy.
record::LoadResult loadWithoutCopy(const RecordWorld& world, std::size_t map, bool* copied)
{
    *copied = false;
    return world.loadWith(map, [copied] {
        *copied = true;
        return true;
    });
}

}  // namespace

// "Cannot check now" is no damage: a record held shut by another program
// longer than the wait, or a system without SHA-256, stops every command
// and the load with nothing changed, the menu does not call the store
// damaged, and it is not set aside; once the cause is gone, all goes on.
TEST(InstallRecord, WhatCannotBeCheckedNowIsNoDamage)
{
    static HANDLE s_held = INVALID_HANDLE_VALUE;
    struct Row {
        const char* what;
        record::Halt halt;
        record::LoadRefusal::Why why;
        DWORD error;
        void (*begin)(const std::string& recordFile);
        void (*end)();
    };
    const Row rows[] = {
        {"a record held shut by another program", record::Halt::Unchecked, record::LoadRefusal::Why::Unchecked,
         ERROR_SHARING_VIOLATION,
         [](const std::string& recordFile) {
             s_held = CreateFileA(recordFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
         },
         [] { CloseHandle(s_held); }},
        {"no SHA-256 from the system", record::Halt::NoHash, record::LoadRefusal::Why::NoHash, ERROR_MOD_NOT_FOUND,
         [](const std::string&) { win::setSha256Fault(ERROR_MOD_NOT_FOUND); },
         [] { win::setSha256Fault(0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RecordWorld world;
        ASSERT_TRUE(world.load(0));
        const std::string recordFile = storeOf(world) + "\\0001\\记录.txt";
        const auto gameBefore = world.actual();
        const auto storeBefore = snapshotTree(storeOf(world));
        row.begin(recordFile);

        const record::StoreView view = record::viewStore(world.game());
        EXPECT_FALSE(view.damaged);
        EXPECT_TRUE(view.unchecked);
        for (const record::CommandResult& result :
             {record::takeOutAll(world.game()), record::takeOutMap(world.game(), "甲"), record::recover(world.game())}) {
            EXPECT_EQ(row.halt, result.halt);
            EXPECT_EQ(row.error, result.fault.error);
            if (row.halt == record::Halt::Unchecked) {
                EXPECT_EQ(recordFile, result.fault.path) << "the box names it";
            }
        }
        const record::SetAside aside = record::setAsideStore(world.game());
        EXPECT_EQ(record::SetAsideOutcome::Unchecked, aside.outcome);
        bool copied = false;
        const record::LoadResult load = loadWithoutCopy(world, 1, &copied);
        EXPECT_EQ(record::LoadOutcome::Refused, load.outcome);
        EXPECT_EQ(row.why, load.refusal.why);
        EXPECT_EQ(row.error, load.refusal.error);
        EXPECT_FALSE(copied);
        row.end();

        EXPECT_EQ(gameBefore, world.actual());
        EXPECT_EQ(storeBefore, snapshotTree(storeOf(world))) << "nothing of the store was moved";
        EXPECT_TRUE(record::takeOutAll(world.game()).complete()) << "the same command goes on";
        EXPECT_EQ("", describeDifference(world.originals(), world.actual()));
    }

    // A first load saves nothing and copies nothing without SHA-256: its
    // files could never be proven its own again.
    RecordWorld world;
    win::setSha256Fault(ERROR_MOD_NOT_FOUND);
    bool copied = false;
    const record::LoadResult load = loadWithoutCopy(world, 0, &copied);
    win::setSha256Fault(0);
    EXPECT_EQ(record::LoadRefusal::Why::NoHash, load.refusal.why);
    EXPECT_FALSE(copied);
    EXPECT_FALSE(exists(storeOf(world)));
    EXPECT_FALSE(exists(record::lockPathOf(world.game())));
    EXPECT_EQ(world.originals(), world.actual());
}

// The lock lies beside the store and is held through the set-aside's
// rename: a second process that wants the store at that moment waits, is
// told the store is busy, and no store of its own is renamed under it.
TEST(InstallRecord, ASetAsideHoldsTheLockThroughItsRename)
{
    static const RecordWorld* s_world = nullptr;
    static std::string s_trace;
    static DWORD s_child = 0;
    static bool s_lockBeside = false;
    RecordWorld world;
    ASSERT_TRUE(world.load(0));
    const std::string recordFile = storeOf(world) + "\\0001\\记录.txt";
    writeFile(recordFile, readFile(recordFile).substr(0, 20));
    const auto damaged = snapshotTree(storeOf(world));
    TempDir scratch("qmaside");
    writeFile(scratch / "release", "");  // a child that did own the store lets go at once
    s_world = &world;
    s_trace = scratch / "trace.txt";
    record::setStepHook([](const char* step, unsigned) {
        if (std::strcmp(step, "set-aside")) return;
        s_lockBeside = exists(record::lockPathOf(s_world->game())) && !exists(storeOf(*s_world) + "\\锁");
        s_child = runRecordChild("hold", *s_world, 0, s_trace);
    });
    const record::SetAside aside = record::setAsideStore(world.game());
    record::setStepHook(nullptr);

    ASSERT_EQ(record::SetAsideOutcome::Moved, aside.outcome);
    EXPECT_EQ(3u, s_child) << "the second process did not own the store";
    EXPECT_TRUE(s_lockBeside);
    EXPECT_FALSE(exists(s_trace)) << "it reached no step of an owner";
    EXPECT_EQ(damaged, snapshotTree(aside.newPath));
    EXPECT_FALSE(exists(storeOf(world)));
    EXPECT_FALSE(exists(record::lockPathOf(world.game())));
    EXPECT_TRUE(world.load(1)) << "a new store is started";
}

namespace {

// A stand-in for the disks: every folder on one disk of 4 KiB clusters,
// but for the folder named g_otherDisk, which is on a second one.
struct Disks {
    bool readable = true;
    std::uint64_t free = 0;
    const char* otherDisk = nullptr;
    std::uint64_t otherFree = 0;
};
Disks g_disks;

bool fakeDisks(const std::string& folder, record::DiskRoom* room, DWORD* error)
{
    if (!g_disks.readable) {
        *error = ERROR_NOT_READY;
        return false;
    }
    const std::string tail = g_disks.otherDisk ? std::string("\\") + g_disks.otherDisk : std::string();
    const bool other = !tail.empty() && folder.size() > tail.size() &&
                       folder.compare(folder.size() - tail.size(), tail.size(), tail) == 0;
    room->serial = other ? 2 : 1;
    room->cluster = 4096;
    room->free = other ? g_disks.otherFree : g_disks.free;
    return true;
}

}  // namespace

// The room a load needs, as the disk counts it: each file takes whole
// clusters, free space that cannot be read refuses the load, and a folder
// on another disk is counted against that disk.
TEST(InstallRecord, TheRoomALoadNeedsIsCountedAsEachDiskCountsIt)
{
    // 甲 writes five files (two of them in data) and saves two originals.
    constexpr std::uint64_t kCluster = 4096, kReserve = 16ull * 1024 * 1024;
    struct Row {
        const char* what;
        Disks disks;
        bool loads;
        record::LoadRefusal::Why why;  // and the figures, when refused
        const char* path;
        std::uint64_t mapBytes, savedBytes, reserveBytes, freeBytes;
    };
    using Why = record::LoadRefusal::Why;
    const Row rows[] = {
        {"bytes fit, clusters do not", {true, kReserve + 5000, nullptr, 0}, false, Why::NoSpace, "",
         5 * kCluster, 2 * kCluster, kReserve, kReserve + 5000},
        {"clusters fit exactly", {true, kReserve + 7 * kCluster, nullptr, 0}, true, Why::NoSpace, "", 0, 0, 0, 0},
        {"free space cannot be read", {false, 0, nullptr, 0}, false, Why::SpaceUnknown, "", 0, 0, 0, 0},
        {"a folder on another disk lacks room", {true, 1ull << 40, "data", kCluster}, false, Why::NoSpace, "data",
         2 * kCluster, 0, 0, kCluster},
        {"a folder on another disk with room", {true, 1ull << 40, "data", 2 * kCluster}, true, Why::NoSpace, "", 0, 0,
         0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RecordWorld world;
        g_disks = row.disks;
        record::setDiskRoomProbe(fakeDisks);
        bool copied = false;
        const record::LoadResult load = row.loads ? world.loadWith(0, [&] {
            copied = true;
            return quietShellCopy(world.mapFolder(0) + "\\*", world.game() + "\\");
        })
                                                  : loadWithoutCopy(world, 0, &copied);
        record::setDiskRoomProbe(nullptr);
        EXPECT_EQ(row.loads, copied);
        if (row.loads) {
            EXPECT_EQ(record::LoadOutcome::Copied, load.outcome);
            EXPECT_TRUE(record::takeOutAll(world.game()).complete());
            continue;
        }
        EXPECT_EQ(row.why, load.refusal.why);
        EXPECT_EQ(row.path, load.refusal.path);
        if (row.why == Why::SpaceUnknown) {
            EXPECT_EQ(DWORD{ERROR_NOT_READY}, load.refusal.error);
        } else {
            EXPECT_EQ(row.mapBytes, load.refusal.mapBytes);
            EXPECT_EQ(row.savedBytes, load.refusal.savedBytes);
            EXPECT_EQ(row.reserveBytes, load.refusal.reserveBytes);
            EXPECT_EQ(row.freeBytes, load.refusal.freeBytes);
        }
        EXPECT_EQ(world.originals(), world.actual());
        EXPECT_FALSE(exists(storeOf(world)));
    }

    // The system's own answer: a folder and its sub-folder on one disk,
    // whose clusters are whole sectors.
    RecordWorld world;
    record::DiskRoom root, data;
    DWORD error = 0;
    ASSERT_TRUE(record::diskRoomOf(world.game(), &root, &error)) << error;
    ASSERT_TRUE(record::diskRoomOf(world.game() + "\\data", &data, &error)) << error;
    EXPECT_EQ(root.serial, data.serial);
    EXPECT_EQ(root.cluster, data.cluster);
    EXPECT_EQ(0u, root.cluster % 512) << root.cluster;
    EXPECT_EQ(kCluster, record::onDisk(1, kCluster));
    EXPECT_EQ(0u, record::onDisk(0, kCluster)) << "an empty file takes no cluster";
    EXPECT_EQ(2 * kCluster, record::onDisk(kCluster + 1, kCluster));
}

// A load never writes through a link (a junction or a symbolic link to a
// folder) in the game folder: a folder the map writes into that is one
// refuses the load before anything is saved or copied, naming it, and the
// folder it leads to keeps what it held.
TEST(InstallRecord, ALoadNeverWritesThroughALinkInTheGameFolder)
{
    if (!canMakeUnixLinks()) GTEST_SKIP() << "needs Wine's Unix links";
    struct Row {
        const char* what;
        const char* link;  // in the game folder
        const char* before;  // a real folder made first, or null
    };
    const Row rows[] = {
        {"a folder with game files", "data", nullptr},
        {"a folder deeper on the way", "extra\\deep", "extra"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RecordWorld world;
        TempDir outside("qmoutside");
        writeFile(outside / "a.txt", "not the game's");
        if (row.before) makeDir(world.game() + "\\" + row.before);
        const std::string link = world.game() + "\\" + row.link;
        if (exists(link)) removeTree(link);
        ASSERT_TRUE(makeUnixLink(outside.path(), link));
        const auto outsideBefore = snapshotTree(outside.path());

        bool copied = false;
        const record::LoadResult load = loadWithoutCopy(world, 0, &copied);
        EXPECT_EQ(record::LoadRefusal::Why::LinkInGame, load.refusal.why);
        EXPECT_EQ(row.link, load.refusal.path);
        EXPECT_FALSE(copied);
        EXPECT_FALSE(exists(storeOf(world)));
        EXPECT_EQ(outsideBefore, snapshotTree(outside.path()));
        removeUnixLink(link);
    }
}
