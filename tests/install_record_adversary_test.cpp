// The install record against an adversary: random loads and take-outs as in
// the model test, with, between and inside their steps, files held open
// without delete sharing (saved originals, records, game files), times
// changed alone, bytes changed within a file's size and time, record writes
// that fail, kills of a second process part-way, the player's edits of
// loaded files between loads, and files the game writes where a killed
// load's map adds them, before anything settles that load. After every
// step no byte of the game's own files, of an edit or of a file the game
// wrote may be lost (each is in the game folder, in the store, or in a
// store set aside), a command that says it is done must have left the game
// folder as the model says, and choosing the command again once the
// adversary lets go must get there.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "common/scoped_win.h"
#include "record/install_store.h"
#include "record/load_sequence.h"
#include "record/store.h"
#include "record/test_seams.h"
#include "support/crash_child.h"
#include "support/files.h"
#include "support/record_world.h"

using namespace testing_support;

namespace {

enum class Attack {
    None,
    TimeOnly,
    HoldStoreFile,
    HoldGameFile,
    SameStampBytes,
    FailWrite,
    FullDisk,
    Kill,
    Edit,
    AppearAfterKill,
    Count
};

const char* attackName(Attack a)
{
    switch (a) {
    case Attack::None:           return "none";
    case Attack::TimeOnly:       return "time-only";
    case Attack::HoldStoreFile:  return "hold-store-file";
    case Attack::HoldGameFile:   return "hold-game-file";
    case Attack::SameStampBytes: return "same-stamp-bytes";
    case Attack::FailWrite:      return "fail-write";
    case Attack::FullDisk:       return "full-disk";
    case Attack::Kill:           return "kill";
    case Attack::Edit:           return "edit";
    case Attack::AppearAfterKill: return "appear-after-kill";
    case Attack::Count:          break;
    }
    return "?";
}

// Every file under a folder, by full path.
void listFiles(const std::string& folder, std::vector<std::string>* out)
{
    WIN32_FIND_DATAA entry;
    win::ScopedFind find(FindFirstFileA((folder + "\\*").c_str(), &entry));
    if (!find.valid()) return;
    do {
        const std::string name = entry.cFileName;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "\\" + name;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) listFiles(path, out);
        else out->push_back(path);
    } while (FindNextFileA(find.get(), &entry));
}

// The files an attack inside a command picks from: one of them is held
// open from the hook's chosen step on, until the command returns.
struct Inside {
    std::mt19937* random = nullptr;
    std::string folder;   // whose files are picked
    unsigned countdown = 0;  // steps to pass before the attack
    bool storeOnly = false;
    HANDLE held = INVALID_HANDLE_VALUE;
    std::string heldPath;
    unsigned failWritesFrom = 0;  // 1-based record write that fails, 0: none
    unsigned writes = 0;
};
Inside g_inside;

void holdOneFile()
{
    std::vector<std::string> files;
    listFiles(g_inside.folder, &files);
    // The store's lock ("Quenmark备份.锁") is held by the command itself.
    const std::string lock = "锁";
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const std::string& f) {
                                   return f.size() > lock.size() && f.compare(f.size() - lock.size(), lock.size(), lock) == 0;
                               }),
                files.end());
    if (files.empty()) return;
    const std::string pick = files[(*g_inside.random)() % files.size()];
    g_inside.held = CreateFileA(pick.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (g_inside.held != INVALID_HANDLE_VALUE) g_inside.heldPath = pick;
}

void onStep(const char*, unsigned)
{
    if (g_inside.folder.empty() || g_inside.held != INVALID_HANDLE_VALUE) return;
    if (g_inside.countdown-- == 0) holdOneFile();
}

DWORD onWrite(const std::string&)
{
    ++g_inside.writes;
    return g_inside.failWritesFrom && g_inside.writes == g_inside.failWritesFrom ? ERROR_DISK_FULL : 0;
}

// A disk with no room left: the load's check refuses, and every record
// write fails as a full disk fails it.
bool noRoom(const std::string&, std::uint64_t* free)
{
    *free = 0;
    return true;
}

DWORD diskFull(const std::string&) { return ERROR_DISK_FULL; }

void letGo()
{
    record::setFreeSpaceProbe(nullptr);
    record::setWriteFault(onWrite);
    if (g_inside.held != INVALID_HANDLE_VALUE) CloseHandle(g_inside.held);
    g_inside = Inside();
}

// Every byte sequence of the game's own files (the player's edits and the
// files the game wrote among them) is somewhere: in the game folder, among
// the store's saved files, or in a store set aside, which stays in the
// game folder too.
std::string lostOriginals(const RecordWorld& world, const std::map<std::string, std::string>& own)
{
    std::set<std::string> present;
    for (const auto& item : snapshotTree(world.game())) present.insert(item.second);
    std::string lost;
    for (const auto& item : own)
        if (item.second != kFolderMark && !present.count(item.second)) lost += " " + item.first;
    return lost;
}

// A file of the player's or the game's at a path that loads write: an edit
// of a loaded file, or a file the game wrote where a killed load's map adds
// one. It is the game folder's own from then on; the loads made before it
// have no claim on its path, the loads made after it save it.
struct PlayersFile {
    std::string bytes;
    unsigned at = 0;  // the model's clock when it was written
};

}  // namespace

TEST(InstallRecordAdversary, NoOriginalIsLostAndEveryCommandConvergesOnceLetGo)
{
    record::setStepHook(onStep);
    record::setWriteFault(onWrite);
    unsigned attacks[static_cast<unsigned>(Attack::Count)] = {}, again = 0, held = 0;
    unsigned editsSaved = 0, appeared = 0;  // the new attacks that took effect
    for (unsigned seed : {11u, 12u, 13u, 14u}) {
        RecordWorld world;
        TempDir scratch("qmadv");
        std::mt19937 random(seed);
        std::vector<std::size_t> loaded;
        std::ostringstream history;
        const std::string store = world.game() + "\\" + record::kStoreName;
        std::map<std::string, PlayersFile> players;
        std::map<std::string, std::string> own = world.originals();
        std::vector<unsigned> loadedAt(world.maps().size(), 0);
        unsigned clock = 0;
        const auto addPlayersFile = [&](const std::string& path, const std::string& bytes) {
            writeTreeFile(world.game(), path, bytes);
            players[path] = {bytes, clock};
            own[path] = bytes;
        };
        // The model's game folder: a player's file stands unless a load
        // made after it covers its path.
        const auto expectedNow = [&](const std::vector<std::size_t>& loadedNow) {
            auto model = world.expected(loadedNow);
            for (const auto& p : players) {
                bool covered = false;
                for (std::size_t m : loadedNow) covered |= loadedAt[m] > p.second.at && world.maps()[m].items.count(p.first);
                if (covered) continue;
                model[p.first] = p.second.bytes;
                for (const std::string& folder : foldersAbove(p.first)) model[folder] = kFolderMark;
            }
            return model;
        };
        // A take-out's result as the player meets it: a player's file
        // reported changed is kept ("是" to keeping the current files), one
        // not known is the player's to see to; anything else is left over.
        const auto asPlayer = [&](const record::CommandResult& result) {
            if (result.halt != record::Halt::None) return false;
            std::vector<record::Leftover> changed;
            bool others = false;
            for (const record::Leftover& l : result.leftovers) {
                const bool ofPlayer = players.count(l.path) != 0;
                if (ofPlayer && l.kind == record::Leftover::Kind::Changed) changed.push_back(l);
                else others |= !(ofPlayer && l.kind == record::Leftover::Kind::NotKnown);
            }
            if (!changed.empty() && !record::keepCurrentFiles(world.game(), changed).complete()) return false;
            return !others;
        };
        const auto takeOut = [&](std::size_t m) {
            return asPlayer(record::takeOutMap(world.game(), world.maps()[m].name));
        };
        const auto takeOutAll = [&] { return asPlayer(record::takeOutAll(world.game())); };
        for (int stepNo = 0; stepNo < 30; ++stepNo) {
            const unsigned roll = random() % 10;
            const std::size_t map = random() % world.maps().size();
            const Attack attack = static_cast<Attack>(random() % static_cast<unsigned>(Attack::Count));
            const char* op = roll < 5 ? "load" : roll < 9 ? "out" : "all";
            const bool loading = std::string(op) == "load";
            history << " " << op << " " << map << "/" << attackName(attack);
            ++attacks[static_cast<unsigned>(attack)];
            const auto where = [&] { return "seed " + std::to_string(seed) + ":" + history.str(); };

            // Attacks before the command.
            std::vector<std::string> gameFiles;
            listFiles(world.game(), &gameFiles);
            gameFiles.erase(std::remove_if(gameFiles.begin(), gameFiles.end(),
                                           [&](const std::string& f) { return f.compare(0, store.size(), store) == 0; }),
                            gameFiles.end());
            std::string sameStampFile, sameStampBytes;
            if (attack == Attack::TimeOnly && !gameFiles.empty()) {
                // A new time alone: a move through an archive, a tool that
                // resets times. Nothing may count as changed for it.
                win::ScopedHandle file(CreateFileA(gameFiles[random() % gameFiles.size()].c_str(), FILE_WRITE_ATTRIBUTES,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
                FILETIME t = {random(), 0x01d00000u + random() % 0x1000};
                SetFileTime(file.get(), nullptr, nullptr, &t);
            } else if (attack == Attack::SameStampBytes && std::string(op) != "load" && !loaded.empty()) {
                // A file of the map the command takes out (the newest, for
                // all of them), changed within its size and time: it must be
                // reported as changed and left, never replaced.
                const std::size_t target = std::string(op) == "all" ? loaded.back() : map;
                const auto model = world.expected(loaded);
                if (std::find(loaded.begin(), loaded.end(), target) != loaded.end())
                    for (const auto& item : world.maps()[target].items)
                        if (item.second != kFolderMark && !players.count(item.first) && model.at(item.first) == item.second &&
                            readFile(world.game() + "\\" + item.first) == item.second) {
                            sameStampFile = world.game() + "\\" + item.first;
                            break;
                        }
                if (!sameStampFile.empty()) {
                    WIN32_FILE_ATTRIBUTE_DATA before;
                    GetFileAttributesExA(sameStampFile.c_str(), GetFileExInfoStandard, &before);
                    sameStampBytes = readFile(sameStampFile);
                    sameStampBytes[0] ^= 0x01;
                    writeFile(sameStampFile, sameStampBytes);
                    win::ScopedHandle file(CreateFileA(sameStampFile.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                                       OPEN_EXISTING, 0, nullptr));
                    SetFileTime(file.get(), nullptr, nullptr, &before.ftLastWriteTime);
                }
            } else if (attack == Attack::Edit) {
                // The player edits a file that a loaded map wrote.
                std::vector<std::string> mapsFiles;
                for (const auto& item : expectedNow(loaded)) {
                    const auto original = own.find(item.first);
                    if (item.second != kFolderMark && !players.count(item.first) &&
                        (original == own.end() || original->second != item.second) &&
                        readFile(world.game() + "\\" + item.first) == item.second)
                        mapsFiles.push_back(item.first);
                }
                if (!mapsFiles.empty()) {
                    const std::string path = mapsFiles[random() % mapsFiles.size()];
                    addPlayersFile(path, "the player's edit of " + path + " at step " + std::to_string(stepNo));
                }
            }
            // The edits in place that this load saves as its originals.
            unsigned editsToSave = 0;
            for (const auto& p : players)
                editsToSave += loading && world.maps()[map].items.count(p.first) &&
                               readFile(world.game() + "\\" + p.first) == p.second.bytes;

            // Attacks inside the command.
            g_inside.random = &random;
            if (attack == Attack::HoldStoreFile || attack == Attack::HoldGameFile) {
                g_inside.folder = attack == Attack::HoldStoreFile ? store : world.game();
                g_inside.countdown = random() % 6;
            } else if (attack == Attack::FailWrite) {
                g_inside.failWritesFrom = 1 + random() % 4;
            } else if (attack == Attack::FullDisk) {
                record::setFreeSpaceProbe(noRoom);
                record::setWriteFault(diskFull);
            }

            bool complete = false;
            if (attack == Attack::Kill || (attack == Attack::AppearAfterKill && loading)) {
                static const char* const kSteps[] = {"saved", "copying", "copied", "settled", "marked",
                                                     "handed", "newer-saved", "put-back", "taken-out"};
                TracedStep at{kSteps[random() % 9], random() % 3};
                if (attack == Attack::AppearAfterKill) at = {random() % 4 ? "copied" : "copying", random() % 3};
                const DWORD code = runRecordChild(op, world, map, scratch / "trace.txt", &at);
                ASSERT_TRUE(code == 0 || code == 1 || code == 5 || code == 99) << code << " " << where();
                complete = code == 0;
                if (attack == Attack::AppearAfterKill && code == 99) {
                    // Before anything settles the killed load, the game
                    // writes a file where the map adds one and the copy
                    // has not written yet.
                    std::vector<std::size_t> others = loaded;
                    others.erase(std::remove(others.begin(), others.end(), map), others.end());
                    const auto model = expectedNow(others);
                    std::vector<std::string> adds;
                    for (const auto& item : world.maps()[map].items)
                        if (item.second != kFolderMark && !model.count(item.first) &&
                            !exists(world.game() + "\\" + item.first))
                            adds.push_back(item.first);
                    if (!adds.empty()) {
                        const std::string path = adds[random() % adds.size()];
                        addPlayersFile(path, "the game wrote " + path + " at step " + std::to_string(stepNo));
                        ++appeared;
                    }
                }
            } else if (loading) {
                complete = world.load(map);
            } else if (std::string(op) == "out") {
                complete = takeOut(map);
            } else {
                complete = takeOutAll();
            }
            editsSaved += complete ? editsToSave : 0;
            const std::string heldPath = g_inside.heldPath;
            held += heldPath.empty() ? 0 : 1;
            letGo();
            ASSERT_EQ("", lostOriginals(world, own)) << "lost after the command, " << where() << " held " << heldPath;

            // The model after a command that says it is done.
            if (loading) {
                loaded.erase(std::remove(loaded.begin(), loaded.end(), map), loaded.end());
                loaded.push_back(map);
                loadedAt[map] = ++clock;
            } else if (std::string(op) == "out") {
                loaded.erase(std::remove(loaded.begin(), loaded.end(), map), loaded.end());
            } else {
                loaded.clear();
            }
            if (!sameStampFile.empty() && std::string(op) != "load") {
                // Left as the player changed it, whatever the command said;
                // then the player puts the loaded bytes back.
                EXPECT_EQ(sameStampBytes, readFile(sameStampFile)) << where();
                EXPECT_FALSE(complete) << "a changed file is no success, " << where();
                sameStampBytes[0] ^= 0x01;
                writeFile(sameStampFile, sameStampBytes);
            } else if (complete) {
                ASSERT_EQ("", describeDifference(expectedNow(loaded), world.actual()))
                    << "done, but not as the model says, " << where() << " held " << heldPath;
            }

            // The player chooses the command again once nothing interferes;
            // a load that did not finish is taken out, so the map counts
            // as not loaded.
            if (!complete) {
                history << "(again)";
                ++again;
                if (loading) {
                    loaded.erase(std::remove(loaded.begin(), loaded.end(), map), loaded.end());
                    EXPECT_TRUE(takeOut(map)) << where();
                } else if (std::string(op) == "out") {
                    EXPECT_TRUE(takeOut(map)) << where();
                } else {
                    EXPECT_TRUE(takeOutAll()) << where();
                }
            }
            ASSERT_EQ("", describeDifference(expectedNow(loaded), world.actual())) << where() << " held " << heldPath;
            ASSERT_EQ("", lostOriginals(world, own)) << where();
        }
        EXPECT_TRUE(takeOutAll()) << "seed " << seed;
        EXPECT_EQ("", describeDifference(expectedNow({}), world.actual())) << "seed " << seed;
    }
    record::setStepHook(nullptr);
    record::setWriteFault(nullptr);
    std::printf("attacks:");
    for (unsigned a = 0; a < static_cast<unsigned>(Attack::Count); ++a)
        std::printf(" %s %u", attackName(static_cast<Attack>(a)), attacks[a]);
    std::printf("; files held %u; commands chosen again %u; edits saved by a later load %u; files the game wrote"
                " after a kill %u\n",
                held, again, editsSaved, appeared);
    EXPECT_LT(0u, editsSaved) << "no edit was ever saved by a later load";
    EXPECT_LT(0u, appeared) << "no file ever appeared between a kill and its recovery";
}
