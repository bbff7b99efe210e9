// A full disk does not block its cure: a load checks the room it needs
// first, a copy that fills the disk anyway is not called done, and taking
// that load out works although no record can be written until it has made
// room. The game folder lies on a small disk of its own: a tmpfs that the
// test command mounts (QM_SMALL_DISK names it) and Wine reaches through Z:.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "record/disk_room.h"
#include "record/install_store.h"
#include "record/load_sequence.h"
#include "record/store.h"
#include "record/test_seams.h"
#include "support/files.h"
#include "support/record_world.h"

using namespace testing_support;

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

std::uint64_t freeOn(const std::string& folder)
{
    ULARGE_INTEGER free = {};
    GetDiskFreeSpaceExA(folder.c_str(), &free, nullptr, nullptr);
    return free.QuadPart;
}

unsigned g_undone = 0;

void countUndone(const char* step, unsigned)
{
    if (!std::strcmp(step, "undone")) ++g_undone;
}

bool plentyOfRoom(const std::string&, std::uint64_t* free)
{
    *free = 1ull << 40;
    return true;
}

// A game folder on the small disk and a map beside the test's own files,
// larger than the disk: it replaces one game file and adds three big ones.
struct SmallGame {
    explicit SmallGame(const std::string& disk) : game(disk + "\\流星")
    {
        removeTree(game);
        makeDir(game);
        writeTreeFile(game, "data\\a.txt", "the game's own a");
        writeTreeFile(game, "game.exe", std::string(64 * 1024, 'g'));
        writeTreeFile(map.path(), "data\\a.txt", "the map's a");
        for (const char* big : {"maps\\big1.map", "maps\\big2.map", "maps\\big3.map"})
            writeTreeFile(map.path(), big, std::string(3 * kMiB, big[8]));
        originals = snapshotTree(game);
    }
    ~SmallGame() { removeTree(game); }

    record::LoadResult load() const
    {
        return record::loadMap(game, map.path(), "大图", [&] { return quietShellCopy(map.path() + "\\*", game + "\\"); });
    }

    std::string game;
    TempDir map{"qmbigmap"};
    std::map<std::string, std::string> originals;
};

}  // namespace

TEST(InstallRecordDisk, AFullDiskStopsTheLoadAndItsTakeOutStillRuns)
{
    const std::string disk = smallDisk();
    if (disk.empty()) GTEST_SKIP() << "no small disk: the test command mounts one when run as root";
    SmallGame world(disk);
    const std::uint64_t freeBefore = freeOn(world.game);
    ASSERT_LT(freeBefore, 9 * kMiB) << "the disk must be smaller than the map";

    // The room is checked before anything is saved or copied.
    const record::LoadResult refused = world.load();
    ASSERT_EQ(record::LoadOutcome::Refused, refused.outcome);
    EXPECT_EQ(record::LoadRefusal::Why::NoSpace, refused.refusal.why);
    // Counted as the disk counts them: each file in whole clusters.
    record::DiskRoom room;
    DWORD error = 0;
    ASSERT_TRUE(record::diskRoomOf(world.game, &room, &error)) << error;
    EXPECT_EQ(record::onDisk(9 * kMiB, room.cluster) + record::onDisk(11, room.cluster), refused.refusal.mapBytes);
    EXPECT_EQ(record::onDisk(16, room.cluster), refused.refusal.savedBytes) << "the one game file the map replaces";
    EXPECT_GT(refused.refusal.mapBytes + refused.refusal.savedBytes + refused.refusal.reserveBytes,
              refused.refusal.freeBytes);
    EXPECT_EQ("", describeDifference(world.originals, snapshotTree(world.game))) << "nothing saved or copied";

    // Past the check (as when something else fills the disk meanwhile), the
    // copy runs out of room: the load is not called done.
    record::setFreeSpaceProbe(plentyOfRoom);
    const record::LoadResult full = world.load();
    record::setFreeSpaceProbe(nullptr);
    EXPECT_NE(record::LoadOutcome::Copied, full.outcome);
    EXPECT_NE(record::LoadOutcome::Refused, full.outcome);
    EXPECT_GT(full.notArrived, 0u);
    EXPECT_TRUE(full.diskFull);

    // Taking it out needs no room to start with, and makes the room: a
    // record the full disk kept from being written is completed once the
    // map's own files are gone.
    record::setStepHook(countUndone);
    const record::CommandResult out = record::takeOutMap(world.game, "大图");
    record::setStepHook(nullptr);
    EXPECT_EQ(full.outcome == record::LoadOutcome::Unrecorded ? 1u : 0u, g_undone);
    std::printf("the full copy's outcome: %d, %u files not arrived\n", static_cast<int>(full.outcome), full.notArrived);
    EXPECT_TRUE(out.complete()) << static_cast<int>(out.halt) << " " << out.fault.path << " "
                                << out.leftovers.size();
    EXPECT_EQ("", describeDifference(world.originals, snapshotTree(world.game, record::kStoreName)));
    EXPECT_FALSE(exists(world.game + "\\" + record::kStoreName));
    EXPECT_GE(freeOn(world.game) + 64 * 1024, freeBefore);
}

namespace {

// Fills the disk of `path` to its last byte with that file.
void fillDisk(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string chunk(64 * 1024, 'f');
    for (DWORD size = static_cast<DWORD>(chunk.size()); size; size /= 4) {
        DWORD written = 0;
        while (WriteFile(file, chunk.data(), size, &written, nullptr) && written == size) {
        }
    }
    CloseHandle(file);
}

}  // namespace

// The undo of a load whose copy filled the disk puts each saved original
// back over the map's file. Where the file the load displaced held the
// map's own bytes already (a map that ships a file as the game has it, or
// another map's identical version), the recovery then finds the map's bytes
// in place with no saved copy behind them: the load has nothing left
// there, and the take-out must not stop at the missing copy as damage.
TEST(InstallRecordDisk, AnUndoneLoadOverIdenticalBytesIsTakenOut)
{
    const std::string disk = smallDisk();
    if (disk.empty()) GTEST_SKIP() << "no small disk: the test command mounts one when run as root";
    const std::string game = disk + "\\同样";
    removeTree(game);
    makeDir(game);
    TempDir map("qmsamemap");
    writeTreeFile(game, "data\\a.txt", "the same bytes in the game and the map");
    writeTreeFile(map.path(), "data\\a.txt", "the same bytes in the game and the map");
    for (const char* added : {"data\\b.txt", "data\\c.txt", "data\\d.txt"})
        writeTreeFile(map.path(), added, std::string("added by the map: ") + added);
    const auto originals = snapshotTree(game);
    const std::string filler = disk + "\\qm-filler";

    record::setFreeSpaceProbe(plentyOfRoom);
    const record::LoadResult full = record::loadMap(game, map.path(), "同样", [&] {
        // a.txt and b.txt arrive whole; then the disk is full.
        for (const char* file : {"data\\a.txt", "data\\b.txt"})
            CopyFileA((map / file).c_str(), (game + "\\" + file).c_str(), FALSE);
        fillDisk(filler);
        for (const char* file : {"data\\c.txt", "data\\d.txt"})
            CopyFileA((map / file).c_str(), (game + "\\" + file).c_str(), FALSE);
        return false;
    });
    record::setFreeSpaceProbe(nullptr);
    EXPECT_EQ(record::LoadOutcome::Unrecorded, full.outcome);

    g_undone = 0;
    record::setStepHook(countUndone);
    const record::CommandResult out = record::takeOutMap(game, "同样");
    record::setStepHook(nullptr);
    DeleteFileA(filler.c_str());
    EXPECT_EQ(1u, g_undone);
    EXPECT_TRUE(out.complete()) << static_cast<int>(out.halt) << " " << out.fault.path << " " << out.leftovers.size();
    EXPECT_EQ("", describeDifference(originals, snapshotTree(game, record::kStoreName)));
    EXPECT_FALSE(exists(game + "\\" + record::kStoreName));
    removeTree(game);
}
