// The install record on real folders: any order of loads and take-outs
// against a plain model, files changed or locked after a load, saving that
// fails, and the record's own text.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <random>
#include <sstream>

#include "common/gbk_path.h"
#include "common/scoped_win.h"
#include "record/file_compare.h"
#include "record/file_stamp.h"
#include "record/flushed_copies.h"
#include "record/install_store.h"
#include "record/load_record.h"
#include "record/load_sequence.h"
#include "record/print.h"
#include "record/record_file.h"
#include "record/store_aside.h"
#include "record/take_out.h"
#include "record/test_seams.h"
#include "support/crash_child.h"
#include "support/files.h"
#include "support/record_world.h"

using namespace testing_support;

namespace {

std::vector<std::string> names(const std::vector<record::LoadedMap>& maps)
{
    std::vector<std::string> out;
    for (const auto& m : maps) out.push_back(m.name);
    return out;
}

std::vector<std::string> names(const RecordWorld& world, const std::vector<std::size_t>& loaded)
{
    std::vector<std::string> out;
    for (std::size_t m : loaded) out.push_back(world.maps()[m].name);
    return out;
}

// The last name of the item's short (8.3) form; the empty text when the
// system gives it none other than its long name.
std::string shortLastName(const std::string& path)
{
    char buffer[MAX_PATH * 2] = {};
    const DWORD length = GetShortPathNameA(path.c_str(), buffer, sizeof(buffer));
    if (length == 0 || length >= sizeof(buffer)) return std::string();
    const std::string name = paths::lastName(buffer);
    return name == paths::lastName(path) ? std::string() : name;
}

bool storeExists(const RecordWorld& world)
{
    return GetFileAttributesA((world.game() + "\\" + record::kStoreName).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

// Random sequences of loads (also of loaded maps), take-outs of one map and
// take-outs of everything, some of them run by a second process working on
// the same store; after every step the game folder must be what the model
// says: each file from the newest loaded map that has it, else the game's
// own, and no folder that only loads made once none needs it. Among the
// maps are versions of a file that only their bytes tell apart (equal size
// and time) and two maps that ship one file byte for byte.
TEST(InstallRecordModel, AnyOrderOfLoadsAndTakeOutsKeepsTheGameFolderAsTheModelSays)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        RecordWorld world;
        TempDir scratch("qmtrace");
        std::mt19937 random(seed);
        std::vector<std::size_t> loaded;
        std::ostringstream history;
        for (int stepNo = 0; stepNo < 40; ++stepNo) {
            const unsigned roll = random() % 10;
            const std::size_t map = random() % world.maps().size();
            const bool other = random() % 4 == 0;
            const auto run = [&](const char* op, bool inProcess) {
                history << (other ? " other-" : " ") << op << " " << map;
                if (other) return runRecordChild(op, world, map, scratch / "trace.txt") == 0;
                return inProcess;
            };
            if (roll < 5) {
                ASSERT_TRUE(run("load", other || world.load(map))) << "seed " << seed << ":" << history.str();
                loaded.erase(std::remove(loaded.begin(), loaded.end(), map), loaded.end());
                loaded.push_back(map);
            } else if (roll < 9) {
                EXPECT_TRUE(run("out", other || record::takeOutMap(world.game(), world.maps()[map].name).complete()));
                loaded.erase(std::remove(loaded.begin(), loaded.end(), map), loaded.end());
            } else {
                EXPECT_TRUE(run("all", other || record::takeOutAll(world.game()).complete()));
                loaded.clear();
            }
            const std::string difference = describeDifference(world.expected(loaded), world.actual());
            ASSERT_EQ("", difference) << "seed " << seed << ", steps:" << history.str();
            ASSERT_EQ(names(world, loaded), names(record::loadedMaps(world.game())))
                << "seed " << seed << ", steps:" << history.str();
        }
        EXPECT_TRUE(record::takeOutAll(world.game()).complete());
        EXPECT_EQ("", describeDifference(world.originals(), world.actual())) << "seed " << seed;
        EXPECT_FALSE(storeExists(world)) << "the store goes with the last load";
    }
}

// Three maps replace one file with versions of equal stamps (two of equal
// length, all written in the same second): taking out the middle one and
// then the newest must bring back the oldest map's version, not the middle.
TEST(InstallRecord, VersionsOfEqualStampsAreToldApartByTheirBytes)
{
    TempDir game("qmgame"), library("qmlib");
    writeTreeFile(game.path(), "data\\a.txt", "game's own");
    const char* versions[] = {"AAAAAAA", "BBBBBBB", "CCCCCCCCC"};
    const char* maps[] = {"一", "二", "三"};
    for (int i = 0; i < 3; ++i) {
        makeDir(library / maps[i]);
        writeTreeFile(library / maps[i], "data\\a.txt", versions[i]);
        setWriteTime(library / maps[i] + "\\data\\a.txt", 5);
    }
    setWriteTime(game / "data\\a.txt", 5);
    const auto load = [&](int i) {
        return record::loadMap(game.path(), library / maps[i], maps[i], [&] {
            return quietShellCopy(library / maps[i] + "\\*", game.path() + "\\");
        }).outcome;
    };
    for (int i = 0; i < 3; ++i) ASSERT_EQ(record::LoadOutcome::Copied, load(i));
    const std::string a = game / "data\\a.txt";
    ASSERT_TRUE(record::takeOutMap(game.path(), "二").complete());
    EXPECT_EQ("CCCCCCCCC", readFile(a));
    ASSERT_TRUE(record::takeOutMap(game.path(), "三").complete());
    EXPECT_EQ("AAAAAAA", readFile(a)) << "the oldest map's version, not the one taken out";
    ASSERT_TRUE(record::takeOutMap(game.path(), "一").complete());
    EXPECT_EQ("game's own", readFile(a));
    EXPECT_FALSE(exists(game / record::kStoreName));
}

TEST(InstallRecord, TheMiddleOfThreeLoadsHandsItsOriginalToTheNewest)
{
    RecordWorld world;
    ASSERT_TRUE(world.load(0));
    ASSERT_TRUE(world.load(1));
    ASSERT_TRUE(world.load(2));  // all three replace data\a.txt
    const std::string a = world.game() + "\\data\\a.txt";
    EXPECT_TRUE(record::takeOutMap(world.game(), world.maps()[1].name).complete());
    EXPECT_EQ(world.maps()[2].items.at("data\\a.txt"), readFile(a)) << "the newest stays in place";
    EXPECT_TRUE(record::takeOutMap(world.game(), world.maps()[2].name).complete());
    EXPECT_EQ(world.maps()[0].items.at("data\\a.txt"), readFile(a)) << "the oldest comes back, not the middle";
    EXPECT_TRUE(record::takeOutMap(world.game(), world.maps()[0].name).complete());
    EXPECT_EQ("original a", readFile(a));
    EXPECT_EQ("", describeDifference(world.originals(), world.actual()));
}

TEST(InstallRecord, OnlyReplacedFilesAreSavedAndTheStoreIsHidden)
{
    RecordWorld world;
    ASSERT_TRUE(world.load(0));
    const std::string store = world.game() + "\\" + record::kStoreName;
    EXPECT_TRUE(GetFileAttributesA(store.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    const auto saved = snapshotTree(store + "\\0001\\原文件");
    const std::map<std::string, std::string> expected = {
        {"data", kFolderMark}, {"data\\a.txt", "original a"}, {"maps", kFolderMark}, {"maps\\1.map", "original map one"}};
    EXPECT_EQ(expected, saved) << "added files are only recorded";

    std::string text;
    ASSERT_TRUE(record::readWholeFile(store + "\\0001\\记录.txt", &text));
    record::LoadRecord parsed;
    ASSERT_TRUE(record::parseRecord(text, &parsed));
    EXPECT_EQ("甲", parsed.map);
    EXPECT_EQ(record::Stage::Loaded, parsed.stage);
    EXPECT_EQ(0u, text.find("Quenmark 载入记录 3\r\n地图=甲\r\n来源=" + world.mapFolder(0) + "\r\n状态=已载入\r\n"));
    const std::string added = world.game() + "\\data\\new0.txt";
    const record::Stamp stamp = record::stampOf(added);
    const std::string bytes = readFile(added);
    const std::string line = "文件\t新增\t已写入\t" + std::to_string(stamp.size) + "\t" + std::to_string(stamp.time) +
                             "\t" + record::sha256PrintOf(bytes.data(), bytes.size()).text() + "\t0\t-\tdata\\new0.txt\r\n";
    EXPECT_NE(std::string::npos, text.find(line)) << text;
    // A replaced file also carries its saved original's size and print.
    const std::string original = "original a";
    const std::string replaced = "\t" + std::to_string(original.size()) + "\t" +
                                 record::sha256PrintOf(original.data(), original.size()).text() + "\tdata\\a.txt\r\n";
    EXPECT_NE(std::string::npos, text.find(replaced)) << text;
    EXPECT_NE(std::string::npos, text.find("目录\t新建\t已写入\t0\t0\t-\t0\t-\textra\r\n")) << text;
    EXPECT_NE(std::string::npos, text.find("目录\t原有\t已写入\t0\t0\t-\t0\t-\tdata\r\n")) << text;
    const std::size_t endLine = text.rfind("结束=");
    ASSERT_NE(std::string::npos, endLine);
    EXPECT_EQ("结束=" + std::to_string(parsed.entries.size()) + "\t" +
                  record::sha256PrintOf(text.data(), endLine).text() + "\r\n",
              text.substr(endLine))
        << "the end line counts the entries and vouches for every byte above it";
    EXPECT_EQ(text, record::formatRecord(parsed)) << "the text round-trips";
}

// A record as the program wrote it before SHA-256: every file's print and
// the end line are the 32-hex legacy print. It still loads, and its files
// are judged by that print: as written they come out; one whose recorded
// print does not match (its stamps do) counts as changed and stays; a load
// over it and a take-out of everything still restore the game folder, and
// so does taking it out before the newer load (which saved its version:
// read in the legacy kind to prove it).
TEST(InstallRecord, ARecordWithLegacyPrintsStillLoadsAndTakesOut)
{
    struct Row {
        const char* what;
        bool wrongPrintForA;
        bool loadAnotherFirst;
        bool olderFirst = false;
    };
    const Row rows[] = {
        {"as written", false, false},
        {"a.txt's print not its bytes'", true, false},
        {"another map loaded over it", false, true},
        {"another map loaded over it, the older taken out first", false, true, true},
    };
    for (const Row& row : rows) {
        RecordWorld world;
        ASSERT_TRUE(world.load(0));
        const std::string recordFile = world.game() + "\\" + record::kStoreName + "\\0001\\记录.txt";
        const std::string now = readFile(recordFile);
        std::string old;
        unsigned legacyFiles = 0;
        for (std::size_t start = 0; start < now.size();) {
            const std::size_t stop = now.find("\r\n", start);
            std::string line = now.substr(start, stop - start);
            start = stop + 2;
            if (line.rfind("结束=", 0) == 0) break;
            std::vector<std::string> f;
            for (std::size_t from = 0;;) {
                const std::size_t tab = line.find('\t', from);
                f.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
                if (tab == std::string::npos) break;
                from = tab + 1;
            }
            // Version 2: its header, and entries without the saved file's
            // size and print.
            if (line == "Quenmark 载入记录 3") line = "Quenmark 载入记录 2";
            if (f.size() == 9) {
                f.erase(f.begin() + 6, f.begin() + 8);
                line = f[0] + "\t" + f[1] + "\t" + f[2] + "\t" + f[3] + "\t" + f[4] + "\t" + f[5] + "\t" + f[6];
            }
            if (f.size() == 7 && f[0] == "文件") {
                ASSERT_EQ(64u, f[5].size()) << line;
                const std::string bytes = readFile(world.game() + "\\" + f[6]);
                std::string print = record::legacyPrintOf(bytes.data(), bytes.size()).text();
                if (row.wrongPrintForA && f[6] == "data\\a.txt") print[0] = print[0] == '0' ? '1' : '0';
                line = f[0] + "\t" + f[1] + "\t" + f[2] + "\t" + f[3] + "\t" + f[4] + "\t" + print + "\t" + f[6];
                ++legacyFiles;
            }
            old += line + "\r\n";
        }
        ASSERT_LT(0u, legacyFiles);
        const std::size_t entries = std::count(old.begin(), old.end(), '\n') - 4;
        old += "结束=" + std::to_string(entries) + "\t" + record::legacyPrintOf(old.data(), old.size()).text() + "\r\n";
        ASSERT_EQ(32u, old.size() - old.rfind('\t') - 3) << "the end line carries a legacy print";
        writeFile(recordFile, old);

        record::LoadRecord parsed;
        ASSERT_TRUE(record::parseRecord(old, &parsed)) << row.what;
        const record::StoreView view = record::viewStore(world.game());
        EXPECT_FALSE(view.damaged) << row.what;
        EXPECT_EQ(std::vector<std::string>{"甲"}, names(view.maps)) << row.what;

        if (row.loadAnotherFirst) {
            ASSERT_TRUE(world.load(1)) << row.what;
            if (row.olderFirst) {
                const record::CommandResult older = record::takeOutMap(world.game(), "甲");
                EXPECT_TRUE(older.complete()) << row.what << ", " << older.leftovers.size() << " left";
                EXPECT_EQ(world.maps()[1].items.at("data\\a.txt"), readFile(world.game() + "\\data\\a.txt"));
            }
            const record::CommandResult all = record::takeOutAll(world.game());
            EXPECT_TRUE(all.complete()) << row.what;
            EXPECT_EQ("", describeDifference(world.originals(), world.actual())) << row.what;
            EXPECT_FALSE(storeExists(world)) << row.what;
            continue;
        }
        const record::CommandResult out = record::takeOutMap(world.game(), "甲");
        if (!row.wrongPrintForA) {
            EXPECT_TRUE(out.complete()) << row.what;
            EXPECT_EQ("", describeDifference(world.originals(), world.actual())) << row.what;
            EXPECT_FALSE(storeExists(world)) << row.what;
            continue;
        }
        ASSERT_EQ(1u, out.leftovers.size()) << row.what;
        EXPECT_EQ("data\\a.txt", out.leftovers[0].path);
        EXPECT_EQ(record::Leftover::Kind::Changed, out.leftovers[0].kind) << "changed, not refused";
        EXPECT_EQ(world.maps()[0].items.at("data\\a.txt"), readFile(world.game() + "\\data\\a.txt"));
    }
}

// A record that is not whole, over one loaded map: nothing in it is carried
// out, nothing of the store is deleted, and every command says so.
TEST(InstallRecord, ADamagedRecordIsNeverActedOnAndNeverSilent)
{
    struct Row {
        const char* what;
        std::string (*damage)(const std::string& whole);
    };
    const Row rows[] = {
        {"cut to half", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
        {"cut by one byte", [](const std::string& t) { return t.substr(0, t.size() - 1); }},
        {"cut before its end line", [](const std::string& t) { return t.substr(0, t.rfind("结束=")); }},
        {"cut after its first line", [](const std::string& t) { return t.substr(0, t.find("\r\n") + 2); }},
        {"one entry changed", [](const std::string& t) {
             std::string d = t;
             d[d.find("替换")] ^= 1;
             return d;
         }},
        {"garbage", [](const std::string& t) {
             std::string d(t.size(), '\0');
             std::mt19937 random(7);
             for (char& c : d) c = static_cast<char>(random());
             return d;
         }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"of the earlier version", [](const std::string&) {
             return std::string("Quenmark 载入记录 1\r\n地图=甲\r\n状态=已载入\r\n");
         }},
    };
    for (const Row& row : rows) {
        RecordWorld world;
        ASSERT_TRUE(world.load(0));
        const std::string store = world.game() + "\\" + record::kStoreName;
        const std::string recordFile = store + "\\0001\\记录.txt";
        writeFile(recordFile, row.damage(readFile(recordFile)));
        const auto gameBefore = world.actual();
        const auto storeBefore = snapshotTree(store);

        const record::StoreView view = record::viewStore(world.game());
        EXPECT_TRUE(view.damaged) << row.what;
        EXPECT_TRUE(view.maps.empty()) << row.what;
        for (const record::CommandResult& result :
             {record::takeOutAll(world.game()), record::takeOutMap(world.game(), "甲"), record::recover(world.game())}) {
            EXPECT_EQ(record::Halt::Damaged, result.halt) << row.what;
            EXPECT_EQ(store, result.fault.path) << row.what << ": the box names the store's folder";
        }
        const record::LoadResult load = world.loadWith(1, [] { return true; });
        EXPECT_EQ(record::LoadOutcome::Refused, load.outcome) << row.what;
        EXPECT_EQ(record::LoadRefusal::Why::Damaged, load.refusal.why) << row.what;
        EXPECT_EQ(gameBefore, world.actual()) << row.what;
        EXPECT_EQ(storeBefore, snapshotTree(store)) << row.what << ": the saved originals stay";
    }
}

// Setting a store aside acts on a damaged store alone, and only as its
// owner: a whole store, no store and one owned by another stay as they are.
TEST(InstallRecord, OnlyADamagedStoreThatNobodyOwnsIsSetAside)
{
    RecordWorld world;
    const std::string store = world.game() + "\\" + record::kStoreName;
    EXPECT_EQ(record::SetAsideOutcome::NotDamaged, record::setAsideStore(world.game()).outcome) << "no store";
    ASSERT_TRUE(world.load(0));
    const auto whole = snapshotTree(store);
    EXPECT_EQ(record::SetAsideOutcome::NotDamaged, record::setAsideStore(world.game()).outcome);
    EXPECT_EQ(whole, snapshotTree(store));

    const std::string recordFile = store + "\\0001\\记录.txt";
    writeFile(recordFile, readFile(recordFile).substr(0, 20));
    const auto damaged = snapshotTree(store);
    {
        record::StoreLock other;
        DWORD error = 0;
        ASSERT_EQ(record::StoreLock::Result::Taken, other.take(world.game(), false, &error));
        EXPECT_EQ(record::SetAsideOutcome::Busy, record::setAsideStore(world.game()).outcome);
    }
    EXPECT_EQ(damaged, snapshotTree(store, "锁"));

    const record::SetAside aside = record::setAsideStore(world.game());
    ASSERT_EQ(record::SetAsideOutcome::Moved, aside.outcome);
    SYSTEMTIME today;
    GetLocalTime(&today);
    EXPECT_EQ(world.game() + "\\" + record::setAsideName(today, 1), aside.newPath);
    EXPECT_EQ(damaged, snapshotTree(aside.newPath));
    EXPECT_FALSE(exists(store));
    EXPECT_FALSE(record::viewStore(world.game()).damaged);
    EXPECT_TRUE(world.load(1)) << "a new store is started";
}

TEST(InstallRecord, TheSetAsideNameCarriesTheDateAndANumberWhenTaken)
{
    SYSTEMTIME day = {};
    day.wYear = 2027;
    day.wMonth = 3;
    day.wDay = 9;
    EXPECT_EQ("Quenmark备份（损坏 2027-03-09）", record::setAsideName(day, 1));
    EXPECT_EQ("Quenmark备份（损坏 2027-03-09） 2", record::setAsideName(day, 2));
    EXPECT_EQ("Quenmark备份（损坏 2027-03-09） 12", record::setAsideName(day, 12));
}

// A file changed after its load is left as it is and its original stays
// saved; once the player deletes the changed file, or puts the original's
// bytes back, a second take-out completes.
TEST(InstallRecord, AFileChangedSinceItsLoadIsLeftReportedAndKept)
{
    struct Row {
        const char* what;
        bool sameStamp;  // the change keeps the size and time the load wrote
        void (*after)(const std::string& file);
        const char* expectAfterRetry;  // null: the changed bytes
        std::size_t leftoversAfterRetry;
    };
    const Row rows[] = {
        {"deleted by the player", false, [](const std::string& f) { DeleteFileA(f.c_str()); }, "original a", 0},
        {"left changed", false, [](const std::string&) {}, nullptr, 1},
        {"changed within its size and time", true, [](const std::string&) {}, nullptr, 1},
    };
    for (const Row& row : rows) {
        RecordWorld world;
        ASSERT_TRUE(world.load(0));
        const std::string a = world.game() + "\\data\\a.txt";
        const record::Stamp wrote = record::stampOf(a);
        std::string changed = "changed by the game";
        if (row.sameStamp) {
            changed = readFile(a);
            changed[changed.size() / 2] ^= 0x20;
        }
        writeFile(a, changed);
        if (row.sameStamp) {
            HANDLE file = CreateFileA(a.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            FILETIME t = {static_cast<DWORD>(wrote.time), static_cast<DWORD>(wrote.time >> 32)};
            SetFileTime(file, nullptr, nullptr, &t);
            CloseHandle(file);
            ASSERT_TRUE(record::stampOf(a).agreesWith(wrote));
        }
        const auto leftovers = record::takeOutMap(world.game(), "甲").leftovers;
        ASSERT_EQ(1u, leftovers.size()) << row.what;
        EXPECT_EQ("data\\a.txt", leftovers[0].path);
        EXPECT_EQ(record::Leftover::Kind::Changed, leftovers[0].kind) << row.what;
        EXPECT_EQ(changed, readFile(a)) << row.what;
        EXPECT_FALSE(exists(world.game() + "\\data\\new0.txt")) << "the rest is taken out";
        EXPECT_EQ("original map one", readFile(world.game() + "\\maps\\1.map"));
        EXPECT_EQ(std::vector<std::string>{"甲"}, names(record::loadedMaps(world.game())));
        EXPECT_TRUE(exists(world.game() + "\\" + record::kStoreName + "\\0001\\原文件\\data\\a.txt"));

        row.after(a);
        const auto again = record::takeOutAll(world.game()).leftovers;
        EXPECT_EQ(row.leftoversAfterRetry, again.size()) << row.what;
        EXPECT_EQ(row.expectAfterRetry ? row.expectAfterRetry : changed, readFile(a)) << row.what;
    }
}

TEST(InstallRecord, AFileEqualToItsSavedOriginalCountsAsPutBack)
{
    RecordWorld world;
    ASSERT_TRUE(world.load(0));
    const std::string a = world.game() + "\\data\\a.txt";
    const std::string saved = world.game() + "\\" + record::kStoreName + "\\0001\\原文件\\data\\a.txt";
    ASSERT_TRUE(CopyFileA(saved.c_str(), a.c_str(), FALSE)) << "the player put the original back by hand";
    EXPECT_TRUE(record::takeOutAll(world.game()).complete());
    EXPECT_EQ("", describeDifference(world.originals(), world.actual()));
    EXPECT_FALSE(storeExists(world));
}

TEST(InstallRecord, ALockedGameFileStaysRecordedUntilItCanBePutBack)
{
    RecordWorld world;
    ASSERT_TRUE(world.load(0));
    const std::string a = world.game() + "\\data\\a.txt", added = world.game() + "\\data\\new0.txt";
    HANDLE held = CreateFileA(a.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE heldAdded = CreateFileA(added.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    ASSERT_NE(INVALID_HANDLE_VALUE, heldAdded);
    auto leftovers = record::takeOutAll(world.game()).leftovers;
    CloseHandle(held);
    CloseHandle(heldAdded);
    ASSERT_EQ(2u, leftovers.size());
    std::sort(leftovers.begin(), leftovers.end(),
              [](const record::Leftover& x, const record::Leftover& y) { return x.path < y.path; });
    EXPECT_EQ("data\\a.txt", leftovers[0].path);
    EXPECT_EQ("data\\new0.txt", leftovers[1].path);
    for (const record::Leftover& l : leftovers) {
        EXPECT_EQ(record::Leftover::Kind::InUse, l.kind) << l.path;
        EXPECT_EQ(DWORD(ERROR_SHARING_VIOLATION), l.error) << l.path;
    }
    EXPECT_FALSE(leftovers[0].added);
    EXPECT_TRUE(leftovers[1].added) << "the game folder had no such file: there is no original";
    EXPECT_EQ(world.maps()[0].items.at("data\\a.txt"), readFile(a));
    EXPECT_EQ("original a", readFile(world.game() + "\\" + record::kStoreName + "\\0001\\原文件\\data\\a.txt"))
        << "a put-back that failed keeps the saved original";
    EXPECT_TRUE(record::takeOutAll(world.game()).complete()) << "choosing the command again retries";
    EXPECT_EQ("", describeDifference(world.originals(), world.actual()));
}

TEST(InstallRecord, ACopyThatEndedEarlyRecordsWhatItWrote)
{
    RecordWorld world;
    // The copy wrote one replaced file and one new one, then stopped.
    const auto partly = [&] {
        CopyFileA((world.mapFolder(0) + "\\data\\a.txt").c_str(), (world.game() + "\\data\\a.txt").c_str(), FALSE);
        makeDir(world.game() + "\\extra");
        CopyFileA((world.mapFolder(0) + "\\extra\\x.txt").c_str(), (world.game() + "\\extra\\x.txt").c_str(), FALSE);
        return false;
    };
    ASSERT_EQ(record::LoadOutcome::CopyFailed, world.loadWith(0, partly).outcome);

    std::string text;
    ASSERT_TRUE(record::readWholeFile(world.game() + "\\" + record::kStoreName + "\\0001\\记录.txt", &text));
    record::LoadRecord r;
    ASSERT_TRUE(record::parseRecord(text, &r));
    std::vector<std::string> paths;
    for (const auto& e : r.entries) paths.push_back(e.path);
    EXPECT_EQ((std::vector<std::string>{"data", "data\\a.txt", "extra", "extra\\x.txt", "maps"}), paths)
        << "what the copy did not touch is dropped";
    EXPECT_FALSE(exists(world.game() + "\\" + record::kStoreName + "\\0001\\原文件\\maps\\1.map"))
        << "with its saved bytes";
    EXPECT_TRUE(record::takeOutMap(world.game(), "甲").complete());
    EXPECT_EQ("", describeDifference(world.originals(), world.actual()));
}

TEST(InstallRecord, ALoadThatWroteNothingLeavesNoRecord)
{
    RecordWorld world;
    // The copy was cancelled at once.
    EXPECT_EQ(record::LoadOutcome::CopyFailed, world.loadWith(1, [] { return false; }).outcome);
    EXPECT_TRUE(record::loadedMaps(world.game()).empty());
    EXPECT_FALSE(storeExists(world));
}

// Saving that fails copies nothing and leaves nothing half saved.
TEST(InstallRecord, ALoadWhoseOriginalsCannotBeSavedIsRefusedWithNothingLeft)
{
    using Why = record::LoadRefusal::Why;
    RecordWorld world;
    const auto before = snapshotTree(world.game());
    bool copied = false;
    const auto copy = [&] { return copied = true; };

    // A game file held open without sharing cannot be read for saving.
    const std::string b = world.game() + "\\data\\b.txt";
    HANDLE held = CreateFileA(b.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    record::LoadResult result = world.loadWith(1, copy);
    CloseHandle(held);
    EXPECT_EQ(Why::CannotSave, result.refusal.why);
    EXPECT_EQ("data\\b.txt", result.refusal.path);
    EXPECT_NE(0u, result.refusal.error);
    EXPECT_FALSE(result.gameChanged);
    EXPECT_EQ(before, snapshotTree(world.game())) << "no store, no half-saved file";

    // A file where the store would go counts as a damaged store.
    writeFile(world.game() + "\\" + record::kStoreName, "in the way");
    result = world.loadWith(1, copy);
    EXPECT_EQ(Why::Damaged, result.refusal.why);
    EXPECT_EQ(world.game() + "\\" + record::kStoreName, result.refusal.path);
    DeleteFileA((world.game() + "\\" + record::kStoreName).c_str());
    EXPECT_EQ(before, snapshotTree(world.game()));
    EXPECT_FALSE(copied);
}

TEST(InstallRecord, MapsThatCouldNotBeTakenBackAreRefused)
{
    using Why = record::LoadRefusal::Why;
    RecordWorld world;
    const auto before = snapshotTree(world.game());
    const auto copy = [] { return true; };

    makeDir(world.mapFolder(3) + "\\" + record::kStoreName);
    EXPECT_EQ(Why::ReservedName, world.loadWith(3, copy).refusal.why);
    RemoveDirectoryA((world.mapFolder(3) + "\\" + record::kStoreName).c_str());

    makeDir(world.mapFolder(3) + "\\game.exe");  // a folder where the game has a file
    record::LoadResult result = world.loadWith(3, copy);
    EXPECT_EQ(Why::KindClash, result.refusal.why);
    EXPECT_EQ("game.exe", result.refusal.path);
    RemoveDirectoryA((world.mapFolder(3) + "\\game.exe").c_str());

    result = record::loadMap(world.game(), world.library() + "\\missing", "missing", copy);
    EXPECT_EQ(Why::MapUnreadable, result.refusal.why);
    EXPECT_NE(0u, result.refusal.error);
    EXPECT_EQ(before, snapshotTree(world.game()));
}

// A load large enough that its originals are saved, its copy judged and
// its take-out carried out on several threads at once (a few hundred
// files, in folders of many): every file still ends where a load of one
// file at a time would leave it. Three game files are touched between the
// load and the take-out: a replaced file changed within its size, an added
// file grown, and a replaced file given a new time only.
TEST(InstallRecord, ALargeLoadIsSavedJudgedAndPutBackSideBySideAsOneFileAtATime)
{
    TempDir game("qmbiggame"), library("qmbiglib");
    const std::string map = library / "大地图";
    makeDir(map);
    const auto bytesOf = [](const char* who, int i) {
        // Sizes that repeat, so that only the bytes tell many files apart.
        return std::string(who) + " " + std::to_string(i % 7) + std::string(1000 + (i % 5) * 300, char('a' + i % 26)) +
               std::to_string(i);
    };
    for (int i = 0; i < 240; ++i) {
        const std::string name = "data\\part" + std::to_string(i % 3) + "\\f" + std::to_string(i) + ".dat";
        if (i < 160) writeTreeFile(game.path(), name, bytesOf("game", i));
        writeTreeFile(map, name, bytesOf("map ", i));
    }
    const auto originals = snapshotTree(game.path());
    const auto mapItems = snapshotTree(map);

    const record::LoadResult loaded = record::loadMap(game.path(), map, "大地图", [&] {
        return quietShellCopy(map + "\\*", game.path() + "\\");
    });
    ASSERT_EQ(record::LoadOutcome::Copied, loaded.outcome);
    EXPECT_EQ("", describeDifference(mapItems, snapshotTree(game.path(), record::kStoreName)));

    const std::string changed = game / "data\\part1\\f4.dat";  // replaced, same size, other bytes
    const std::string grown = game / "data\\part2\\f200.dat";  // added, now larger
    const std::string retimed = game / "data\\part0\\f9.dat";  // replaced, a new time only
    std::string changedBytes = readFile(changed);
    changedBytes[0] ^= 1;
    writeFile(changed, changedBytes);
    writeFile(grown, readFile(grown) + "more");
    {
        win::ScopedHandle file(CreateFileA(retimed.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(file.valid()) << GetLastError();
        FILETIME t = {0x12345678u, 0x01d00000u};
        ASSERT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &t)) << GetLastError();
    }

    const record::CommandResult out = record::takeOutMap(game.path(), "大地图");
    std::vector<std::string> left;
    for (const record::Leftover& l : out.leftovers) {
        EXPECT_EQ(record::Leftover::Kind::Changed, l.kind) << l.path;
        left.push_back(l.path);
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ((std::vector<std::string>{"data\\part1\\f4.dat", "data\\part2\\f200.dat"}), left);
    auto expected = originals;
    expected["data\\part1\\f4.dat"] = changedBytes;
    expected["data\\part2\\f200.dat"] = readFile(grown);
    EXPECT_EQ("", describeDifference(expected, snapshotTree(game.path(), record::kStoreName)));
}

// The game folder resolves a short (8.3) name to the item of that long
// name, so a map item named by one would be copied into the store, or over
// a game file under a name the record does not know it by. Each is refused
// before anything is written, naming the game item by its long name.
TEST(InstallRecord, AMapItemNamedByAGameItemsShortNameIsRefused)
{
    using Why = record::LoadRefusal::Why;
    RecordWorld world;
    ASSERT_TRUE(world.load(0));  // the store stays while a map is loaded
    writeFile(world.game() + "\\data\\unitsettings.ini", "the game's units");
    makeDir(world.game() + "\\地图存档");
    const std::string storeShort = shortLastName(world.game() + "\\" + record::kStoreName);
    const std::string fileShort = shortLastName(world.game() + "\\data\\unitsettings.ini");
    const std::string folderShort = shortLastName(world.game() + "\\地图存档");
    if (storeShort.empty() || fileShort.empty() || folderShort.empty()) {
        std::cout << "note: no short names here, skipped" << std::endl;
        return;
    }
    const auto before = snapshotTree(world.game());
    bool copied = false;
    const auto copy = [&] { return copied = true; };

    struct Row {
        std::string written;  // in the map, relative to it
        Why why;
        std::string path;      // the refusal's
        std::string gameName;  // the refusal's
    };
    const Row rows[] = {
        {storeShort + "\\0002\\记录.txt", Why::ReservedName, storeShort, ""},
        {"data\\" + fileShort, Why::ShortNameAlias, "data\\" + fileShort, "data\\unitsettings.ini"},
        {folderShort + "\\slot.sav", Why::ShortNameAlias, folderShort, "地图存档"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.written);
        writeTreeFile(world.mapFolder(3), row.written, "the map's bytes");
        const record::LoadResult result = world.loadWith(3, copy);
        EXPECT_EQ(record::LoadOutcome::Refused, result.outcome);
        EXPECT_EQ(row.why, result.refusal.why);
        EXPECT_EQ(row.path, result.refusal.path);
        EXPECT_EQ(row.gameName, result.refusal.gameName);
        EXPECT_FALSE(result.gameChanged);
        const std::string top = paths::join(world.mapFolder(3), row.path);
        if (row.path == row.written) DeleteFileA(top.c_str());
        else removeTree(top);
    }
    EXPECT_FALSE(copied);
    EXPECT_EQ("", describeDifference(before, snapshotTree(world.game())));
    EXPECT_EQ(std::vector<std::string>{"甲"}, names(record::loadedMaps(world.game())));
    // With the aliases gone the same map loads.
    EXPECT_TRUE(world.load(3));
}

// "Could not look" is not "not there": a game item whose look-up fails for
// another reason (here a path too long) refuses the load before anything is
// copied, naming the item and the system's reason.
TEST(InstallRecord, AGameItemThatCannotBeLookedAtRefusesTheLoad)
{
    TempDir top("qmgame"), library("qmlib");
    // The map's own path stays within MAX_PATH; the same item under the
    // deeper game folder passes it.
    const std::string gamePath = top / std::string(24, 'g');
    makeDir(gamePath);
    const std::string shortName = "m";
    const std::string deep(250 - library.path().size() - 5, 'd');
    makeDir(library / shortName);
    writeTreeFile(library / shortName, "x\\" + deep, "long");
    // The game folder holds "x", so the look-up of "x\\<long>" is made.
    makeDir(gamePath + "\\x");
    const auto before = snapshotTree(gamePath);
    bool copied = false;
    const record::LoadResult result =
        record::loadMap(gamePath, library / shortName, shortName, [&] { return copied = true; });
    ASSERT_EQ(record::LoadOutcome::Refused, result.outcome);
    EXPECT_EQ(record::LoadRefusal::Why::CannotLook, result.refusal.why);
    EXPECT_EQ("x\\" + deep, result.refusal.path);
    EXPECT_NE(0u, result.refusal.error);
    EXPECT_FALSE(copied);
    EXPECT_EQ(before, snapshotTree(gamePath));
}

TEST(InstallRecord, ReadOnlyFilesArePutBack)
{
    RecordWorld world;
    SetFileAttributesA((world.game() + "\\data\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA((world.mapFolder(1) + "\\data\\b.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(world.load(1));
    EXPECT_TRUE(record::takeOutAll(world.game()).complete());
    EXPECT_EQ("", describeDifference(world.originals(), world.actual()));
    EXPECT_FALSE(storeExists(world));
    SetFileAttributesA((world.game() + "\\data\\a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesA((world.mapFolder(1) + "\\data\\b.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Saving an original over a copy an earlier attempt left: the attributes
// that refuse a replace are cleared only when the system refuses, and a
// refusal that clearing cannot cure keeps its own reason.
TEST(InstallRecord, ASavedCopyReplacesAReadOnlyOrHiddenOneLeftBefore)
{
    TempDir scratch("qmcopy");
    const std::string from = scratch / "original.ini";
    writeFile(from, "the game's own bytes");
    const std::string to = scratch / "saved.ini";
    std::vector<unsigned char> chunk;
    for (const DWORD attributes : {DWORD{FILE_ATTRIBUTE_NORMAL}, DWORD{FILE_ATTRIBUTE_READONLY},
                                   DWORD{FILE_ATTRIBUTE_HIDDEN}, DWORD{FILE_ATTRIBUTE_SYSTEM},
                                   DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN}}) {
        SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL);
        writeFile(to, "an earlier attempt, cut short");
        SetFileAttributesA(to.c_str(), attributes);
        win::ScopedHandle open;
        std::uint64_t size = 0;
        ASSERT_EQ(0u, record::copyKeepingOpen(from, to, chunk, &open, &size)) << attributes;
        open.reset();
        EXPECT_EQ(readFile(from), readFile(to)) << attributes;
        EXPECT_EQ(readFile(from).size(), size);
        EXPECT_EQ(GetFileAttributesA(from.c_str()), GetFileAttributesA(to.c_str())) << attributes;
    }

    win::ScopedHandle open;
    EXPECT_EQ(DWORD{ERROR_PATH_NOT_FOUND}, record::copyKeepingOpen(from, scratch / "no\\saved.ini", chunk, &open));
    makeDir(scratch / "a folder");
    EXPECT_EQ(DWORD{ERROR_ACCESS_DENIED}, record::copyKeepingOpen(from, scratch / "a folder", chunk, &open));
    EXPECT_TRUE(GetFileAttributesA((scratch / "a folder").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
}

// One owner at a time: while another process holds the store, every command
// and a load wait a moment, then say so and change nothing; the menu can
// still read it.
TEST(InstallRecord, AStoreOwnedByAnotherProcessIsLeftAlone)
{
    RecordWorld world;
    ASSERT_TRUE(world.load(0));
    TempDir scratch("qmhold");
    const std::string child = testProgramFolder() + "\\" + QM_RECORD_CHILD;
    std::string command = quoted(child) + " hold " + quoted(world.game()) + " " + quoted(world.mapFolder(0)) + " " +
                          quoted(world.maps()[0].name) + " " + quoted(scratch / "trace.txt");
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    win::ScopedHandle process(pi.hProcess), thread(pi.hThread);
    for (int i = 0; i < 600 && !exists(scratch / "trace.txt"); ++i) Sleep(50);
    ASSERT_TRUE(exists(scratch / "trace.txt")) << "the other process owns the store";

    const auto before = world.actual();
    EXPECT_EQ(record::Halt::Busy, record::takeOutAll(world.game()).halt);
    EXPECT_EQ(record::Halt::Busy, record::takeOutMap(world.game(), "甲").halt);
    const record::LoadResult load = world.loadWith(1, [] { return true; });
    EXPECT_EQ(record::LoadRefusal::Why::Busy, load.refusal.why);
    EXPECT_EQ(before, world.actual());
    EXPECT_EQ(std::vector<std::string>{"甲"}, names(record::loadedMaps(world.game()))) << "reading needs no owner";

    writeFile(scratch / "release", "");
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.get(), 30000));
    EXPECT_TRUE(record::takeOutAll(world.game()).complete()) << "a released store is anyone's";
    EXPECT_EQ("", describeDifference(world.originals(), world.actual()));
    EXPECT_FALSE(storeExists(world));
}

namespace {

unsigned g_writes = 0;
unsigned g_failAt = 0;

DWORD failOneWrite(const std::string&) { return ++g_writes == g_failAt ? ERROR_DISK_FULL : 0; }

}  // namespace

// Every record write of a take-out fails once, in turn: the command stops
// there and says why, nothing is lost, and choosing it again finishes.
TEST(InstallRecord, ARecordThatCannotBeWrittenStopsTheTakeOut)
{
    struct Row {
        const char* what;
        std::vector<std::size_t> loads;
        record::CommandResult (*command)(const RecordWorld& world);
        std::vector<std::size_t> after;
    };
    const Row rows[] = {
        {"the middle of three out", {0, 1, 2},
         [](const RecordWorld& w) { return record::takeOutMap(w.game(), w.maps()[1].name); }, {0, 2}},
        {"everything out", {0, 1, 3}, [](const RecordWorld& w) { return record::takeOutAll(w.game()); }, {}},
    };
    for (const Row& row : rows) {
        unsigned writes = 0;
        {
            RecordWorld world;
            for (std::size_t m : row.loads) ASSERT_TRUE(world.load(m));
            g_writes = 0;
            g_failAt = 0;
            record::setWriteFault(failOneWrite);
            ASSERT_TRUE(row.command(world).complete()) << row.what;
            record::setWriteFault(nullptr);
            writes = g_writes;
            ASSERT_GE(writes, 2u) << row.what;
        }
        for (unsigned failAt = 1; failAt <= writes; ++failAt) {
            const std::string where = std::string(row.what) + ", write " + std::to_string(failAt) + " failing";
            RecordWorld world;
            for (std::size_t m : row.loads) ASSERT_TRUE(world.load(m));
            g_writes = 0;
            g_failAt = failAt;
            record::setWriteFault(failOneWrite);
            const record::CommandResult stopped = row.command(world);
            record::setWriteFault(nullptr);
            EXPECT_EQ(record::Halt::RecordFault, stopped.halt) << where;
            EXPECT_EQ(DWORD(ERROR_DISK_FULL), stopped.fault.error) << where;
            EXPECT_NE(std::string::npos, stopped.fault.path.find("记录.txt")) << where;

            const record::CommandResult again = row.command(world);
            EXPECT_TRUE(again.complete()) << where;
            EXPECT_EQ("", describeDifference(world.expected(row.after), world.actual())) << where;
            EXPECT_TRUE(record::takeOutAll(world.game()).complete()) << where;
            EXPECT_EQ("", describeDifference(world.originals(), world.actual())) << where;
            EXPECT_FALSE(storeExists(world)) << where;
        }
    }
}

// Loading a loaded map again first checks the new load; a refusal from the
// checks leaves the earlier load in place, and one that only comes after
// the earlier load was taken out does not claim the game folder unchanged.
TEST(InstallRecord, ALoadOfALoadedMapIsCheckedBeforeItsEarlierLoadGoes)
{
    using Why = record::LoadRefusal::Why;
    RecordWorld world;
    ASSERT_TRUE(world.load(0));
    const auto loaded = world.actual();
    bool copied = false;
    const auto copy = [&] { return copied = true; };

    makeDir(world.mapFolder(0) + "\\game.exe");  // now clashes with the game's file
    record::LoadResult result = world.loadWith(0, copy);
    EXPECT_EQ(Why::KindClash, result.refusal.why);
    EXPECT_FALSE(result.gameChanged);
    EXPECT_EQ(loaded, world.actual()) << "the earlier load stays";
    EXPECT_EQ(std::vector<std::string>{"甲"}, names(record::loadedMaps(world.game())));
    RemoveDirectoryA((world.mapFolder(0) + "\\game.exe").c_str());

    // The map now also replaces readme.txt, which is held open: saving it
    // fails only after the earlier load was taken out.
    writeFile(world.mapFolder(0) + "\\readme.txt", "map readme");
    HANDLE held = CreateFileA((world.game() + "\\readme.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    result = world.loadWith(0, copy);
    CloseHandle(held);
    EXPECT_EQ(Why::CannotSave, result.refusal.why);
    EXPECT_TRUE(result.gameChanged);
    EXPECT_EQ("", describeDifference(world.originals(), world.actual())) << "the earlier load was taken out";
    EXPECT_FALSE(copied);
}

// The shell's "keep both files" writes "名字 (2).ext" beside a replaced
// file: the load records it as its own and takes it out with it. A name
// taken before the load is left alone; the shell would use the next one.
TEST(InstallRecord, AFileTheCopyWroteBesideAReplacedOneGoesWithTheLoad)
{
    RecordWorld world;
    writeFile(world.game() + "\\data\\b (2).txt", "the player's own");
    const auto copyKeepingBoth = [&] {
        quietShellCopy(world.mapFolder(1) + "\\*", world.game() + "\\");
        writeFile(world.game() + "\\data\\a (2).txt", "kept beside a.txt");
        writeFile(world.game() + "\\data\\b (3).txt", "kept beside b.txt");
        return true;
    };
    ASSERT_EQ(record::LoadOutcome::Copied, world.loadWith(1, copyKeepingBoth).outcome);
    ASSERT_TRUE(record::takeOutAll(world.game()).complete());
    EXPECT_FALSE(exists(world.game() + "\\data\\a (2).txt"));
    EXPECT_FALSE(exists(world.game() + "\\data\\b (3).txt"));
    EXPECT_EQ("the player's own", readFile(world.game() + "\\data\\b (2).txt"));
    DeleteFileA((world.game() + "\\data\\b (2).txt").c_str());
    EXPECT_EQ("", describeDifference(world.originals(), world.actual()));
}

// What a kill leaves between writing a record's sibling and moving it into
// place is tidied by the next owner, so an empty store goes away; reading
// the store for the menu leaves it as it is.
TEST(InstallRecord, HalfWrittenRecordFilesAreTidiedByTheNextOwner)
{
    RecordWorld world;
    const std::string store = world.game() + "\\" + record::kStoreName;
    makeDir(store);
    makeDir(store + "\\0001");
    writeFile(store + "\\0001\\记录.txt.新", "Quenmark 载入记录 2\r\n地");
    EXPECT_TRUE(record::viewStore(world.game()).maps.empty());
    EXPECT_FALSE(record::viewStore(world.game()).damaged);
    EXPECT_TRUE(exists(store + "\\0001\\记录.txt.新")) << "reading writes nothing";
    EXPECT_TRUE(record::recover(world.game()).complete());
    EXPECT_FALSE(storeExists(world));

    ASSERT_TRUE(world.load(0));
    writeFile(store + "\\0001\\记录.txt.新", "half");
    EXPECT_TRUE(record::recover(world.game()).complete());
    EXPECT_FALSE(exists(store + "\\0001\\记录.txt.新"));
    EXPECT_EQ(std::vector<std::string>{"甲"}, names(record::loadedMaps(world.game())));
}

// The planning of a take-out alone, no files: each entry goes to the next
// newer load of the same item (a file and a folder of one name are two
// items; case does not matter), or back into the game folder.
TEST(InstallRecordPlan, EachEntryGoesToTheNextNewerLoadOfItsItemOrBack)
{
    const auto entry = [](bool folder, const char* path) {
        record::Entry e;
        e.folder = folder;
        e.path = path;
        return e;
    };
    std::vector<record::LoadRecord> records(3);
    for (unsigned i = 0; i < 3; ++i) records[i].id = 10 + i;
    records[0].entries = {entry(false, "data\\a.txt"), entry(false, "b.txt"), entry(true, "d"), entry(false, "e")};
    records[1].entries = {entry(false, "B.TXT"), entry(false, "d")};
    records[2].entries = {entry(false, "DATA\\a.txt"), entry(false, "b.txt"), entry(true, "D")};

    std::vector<record::LoadRecord> plan = records;
    record::markTakeOut(plan, 0);
    using S = record::EntryStatus;
    const std::vector<std::pair<S, unsigned>> expected = {{S::Handing, 12}, {S::Handing, 11}, {S::Handing, 12},
                                                          {S::Restoring, 0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].first, plan[0].entries[i].status) << plan[0].entries[i].path;
        if (expected[i].first == S::Handing) {
            EXPECT_EQ(expected[i].second, plan[0].entries[i].handTo);
        }
    }
    EXPECT_TRUE(record::hasMarks(plan[0]));
    EXPECT_FALSE(record::hasMarks(plan[1])) << "only the load taken out is marked";

    plan = records;
    record::markTakeOut(plan, 2);
    for (const record::Entry& e : plan[2].entries) EXPECT_EQ(S::Restoring, e.status) << "the newest puts back";
}

namespace {

std::string savedA(const RecordWorld& world, unsigned load = 1)
{
    char id[8];
    wsprintfA(id, "%04u", load);
    return world.game() + "\\" + record::kStoreName + "\\" + id + "\\原文件\\data\\a.txt";
}

void setTime(const std::string& path, DWORD high)
{
    win::ScopedHandle file(CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                       nullptr));
    FILETIME t = {0x12345678u, high};
    ASSERT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &t));
}

}  // namespace

// A new time is not new bytes: a game folder moved through an archive or
// onto FAT, or touched by a tool, keeps the bytes the loads wrote, and
// taking them out puts every original back.
TEST(InstallRecord, ANewTimeAloneChangesNothing)
{
    RecordWorld world;
    ASSERT_TRUE(world.load(0));
    ASSERT_TRUE(world.load(1));
    for (const char* path : {"data\\a.txt", "data\\b.txt", "data\\new0.txt", "extra\\x.txt"})
        setTime(world.game() + "\\" + path, 0x01d80000u);
    const record::CommandResult result = record::takeOutAll(world.game());
    EXPECT_TRUE(result.complete()) << result.leftovers.size() << " left, the first " <<
        (result.leftovers.empty() ? std::string() : result.leftovers[0].path);
    EXPECT_EQ("", describeDifference(world.originals(), world.actual()));
}

// Every saved file a command relies on is checked before it changes
// anything: one missing, cut short or altered within its size stops the
// command with the file named, and the game folder and the store stay as
// they were.
TEST(InstallRecord, ASavedOriginalThatIsNotWhatItsRecordSaysStopsTheCommandFirst)
{
    struct Row {
        const char* what;
        void (*spoil)(const std::string& saved);
        DWORD fault;
    };
    const Row rows[] = {
        {"deleted by hand", [](const std::string& s) { DeleteFileA(s.c_str()); }, ERROR_FILE_NOT_FOUND},
        {"cut to half", [](const std::string& s) { std::string b = readFile(s); writeFile(s, b.substr(0, b.size() / 2)); },
         ERROR_INVALID_DATA},
        {"altered within its size", [](const std::string& s) { std::string b = readFile(s); b[0] ^= 1; writeFile(s, b); },
         ERROR_CRC},
    };
    for (const Row& row : rows) {
        RecordWorld world;
        ASSERT_TRUE(world.load(0));
        const auto before = snapshotTree(world.game());
        row.spoil(savedA(world));
        const auto spoiled = snapshotTree(world.game());
        for (auto command : {record::takeOutAll, +[](const std::string& g) { return record::takeOutMap(g, "甲"); }}) {
            const record::CommandResult result = command(world.game());
            EXPECT_EQ(record::Halt::Damaged, result.halt) << row.what;
            EXPECT_EQ(savedA(world), result.fault.path) << row.what;
            EXPECT_EQ(row.fault, result.fault.error) << row.what;
            EXPECT_EQ("", describeDifference(spoiled, snapshotTree(world.game()))) << row.what << ": nothing changed";
        }
        const record::LoadResult again = world.loadWith(0, [] { return true; });
        EXPECT_EQ(record::LoadRefusal::Why::Damaged, again.refusal.why) << row.what;
        EXPECT_FALSE(again.gameChanged) << row.what;
        EXPECT_EQ("", describeDifference(spoiled, snapshotTree(world.game()))) << row.what;
        (void)before;
    }
}

// Right after the copy, each replaced file is read once and judged by its
// saved original's print: a file the copy left alone (the player said no to
// its replace) goes from the record with its saved copy, even when the
// map's own file has the original's size, and counts as not arrived; one
// that holds the map's bytes stays the load's even though it holds its
// original's too, so that taking out an older load leaves it.
TEST(InstallRecord, AReplaceTheCopyLeftOutIsToldByTheSavedPrint)
{
    struct Row {
        const char* what;
        int before;         // a map loaded first, or -1
        std::size_t map;    // loaded with every file but data\a.txt copied
        unsigned notArrived;
        bool recorded;      // data\a.txt stays in the load's record
    };
    const Row rows[] = {
        {"the map's a.txt has the original's size and other bytes", -1, 5, 1, false},
        {"the game's a.txt holds the map's bytes already", 0, 4, 0, true},
    };
    for (const Row& row : rows) {
        RecordWorld world;
        std::vector<std::size_t> loaded;
        if (row.before >= 0) {
            ASSERT_TRUE(world.load(static_cast<std::size_t>(row.before)));
            loaded.push_back(static_cast<std::size_t>(row.before));
        }
        const auto allButA = [&] {
            for (const auto& item : world.maps()[row.map].items) {
                const std::string to = world.game() + "\\" + item.first;
                if (item.second == kFolderMark) CreateDirectoryA(to.c_str(), nullptr);
                else if (item.first != "data\\a.txt")
                    CopyFileA((world.mapFolder(row.map) + "\\" + item.first).c_str(), to.c_str(), FALSE);
            }
            return true;
        };
        const record::LoadResult result = world.loadWith(row.map, allButA);
        EXPECT_EQ(row.notArrived, result.notArrived) << row.what;
        const unsigned id = static_cast<unsigned>(loaded.size() + 1);
        std::string text;
        char folder[8];
        wsprintfA(folder, "%04u", id);
        ASSERT_TRUE(record::readWholeFile(world.game() + "\\" + record::kStoreName + "\\" + folder + "\\记录.txt",
                                          &text));
        record::LoadRecord r;
        ASSERT_TRUE(record::parseRecord(text, &r));
        bool hasA = false;
        for (const auto& e : r.entries) hasA |= e.path == "data\\a.txt";
        EXPECT_EQ(row.recorded, hasA) << row.what;
        EXPECT_EQ(row.recorded, exists(savedA(world, id))) << row.what << ": the saved copy goes with the entry";

        std::map<std::string, std::string> now = world.expected(loaded);
        for (const auto& item : world.maps()[row.map].items)
            if (item.first != "data\\a.txt") now[item.first] = item.second;
        EXPECT_EQ("", describeDifference(now, world.actual())) << row.what;
        if (row.before >= 0) {
            // The older load goes first: the newer one keeps its a.txt.
            EXPECT_TRUE(record::takeOutMap(world.game(), world.maps()[static_cast<std::size_t>(row.before)].name)
                            .complete())
                << row.what;
            EXPECT_EQ(world.maps()[row.map].items.at("data\\a.txt"), readFile(world.game() + "\\data\\a.txt"))
                << row.what;
        }
        EXPECT_TRUE(record::takeOutAll(world.game()).complete()) << row.what;
        EXPECT_EQ("", describeDifference(world.originals(), world.actual())) << row.what;
    }
}

// A record goes only after what it describes: a saved original that a
// scanner holds open keeps its load's (empty) record, the store is not
// damaged for it, and the next owner removes the rest.
TEST(InstallRecord, ARecordStaysUntilItsSavedFilesAreGone)
{
    RecordWorld world;
    static std::string s_saved;
    static HANDLE s_held = INVALID_HANDLE_VALUE;
    s_saved = savedA(world);
    record::setStepHook([](const char* step, unsigned) {
        if (!std::strcmp(step, "copying"))
            s_held = CreateFileA(s_saved.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    });
    // The copy is cancelled before it writes anything: the load records
    // nothing and its saved originals go.
    const record::LoadResult result = world.loadWith(0, [] { return false; });
    record::setStepHook(nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, s_held);
    EXPECT_EQ(record::LoadOutcome::CopyFailed, result.outcome);
    ASSERT_FALSE(result.unremoved.empty()) << "the held file is reported";
    EXPECT_FALSE(record::viewStore(world.game()).damaged);
    EXPECT_TRUE(record::viewStore(world.game()).maps.empty());
    EXPECT_TRUE(exists(world.game() + "\\" + record::kStoreName + "\\0001\\记录.txt"));
    CloseHandle(s_held);

    EXPECT_TRUE(record::recover(world.game()).complete());
    EXPECT_FALSE(storeExists(world));
    EXPECT_EQ("", describeDifference(world.originals(), world.actual()));
}

// A take-out reads every file it puts back while it checks the saved
// originals, and renames later: a file the game writes in between is
// looked at again, and its new bytes stay, reported as changed. One edit
// keeps the file's size, so that only its time and bytes tell.
TEST(InstallRecord, AFileWrittenBetweenItsCheckAndItsPutBackStays)
{
    RecordWorld world;
    ASSERT_TRUE(world.load(0));
    static std::map<std::string, std::string> s_edits;
    s_edits.clear();
    for (const auto& item : world.maps()[0].items) {
        if (item.second == kFolderMark) continue;
        const bool replaced = world.originals().count(item.first) != 0;
        const std::string edit = replaced ? std::string(item.second.size(), '#') : item.second + " and the game's edit";
        if (!s_edits.count(world.game() + "\\" + item.first)) s_edits[world.game() + "\\" + item.first] = edit;
    }
    ASSERT_GE(s_edits.size(), 2u);
    record::setStepHook([](const char* step, unsigned) {
        if (std::strcmp(step, "checked") != 0) return;
        for (const auto& edit : s_edits) writeFile(edit.first, edit.second);
    });
    const record::CommandResult out = record::takeOutMap(world.game(), world.maps()[0].name);
    record::setStepHook(nullptr);
    EXPECT_FALSE(out.complete());
    for (const auto& edit : s_edits) EXPECT_EQ(edit.second, readFile(edit.first)) << edit.first;
    EXPECT_EQ(s_edits.size(), out.leftovers.size());
    for (const record::Leftover& l : out.leftovers) EXPECT_EQ(record::Leftover::Kind::Changed, l.kind) << l.path;
}

// A hand-over is written only after the bytes moved: when the older load's
// saved original cannot move to the newer load, the newer record claims
// nothing it did not get; both still come out, in any order, once the file
// is free.
TEST(InstallRecord, AHandOverThatCannotMoveItsBytesIsNotRecorded)
{
    RecordWorld world;
    ASSERT_TRUE(world.load(0));  // 甲 replaces a.txt: the game's own is saved
    ASSERT_TRUE(DeleteFileA((world.game() + "\\data\\a.txt").c_str())) << "the player deletes 甲's a.txt";
    ASSERT_TRUE(world.load(1));  // 乙 writes a.txt where none stood
    HANDLE held = CreateFileA(savedA(world).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    const record::CommandResult first = record::takeOutMap(world.game(), "甲");
    CloseHandle(held);
    ASSERT_EQ(1u, first.leftovers.size());
    EXPECT_EQ("data\\a.txt", first.leftovers[0].path);
    EXPECT_EQ(record::Leftover::Kind::InUse, first.leftovers[0].kind);

    const record::CommandResult second = record::takeOutMap(world.game(), "乙");
    EXPECT_TRUE(second.complete());
    EXPECT_FALSE(exists(world.game() + "\\data\\a.txt")) << "乙 added it, so it goes";
    EXPECT_TRUE(record::takeOutAll(world.game()).complete());
    EXPECT_EQ("", describeDifference(world.originals(), world.actual())) << "the game's own a.txt is back";
}

namespace {

std::string recordFileOf(const RecordWorld& world, unsigned load)
{
    char id[8];
    wsprintfA(id, "%04u", load);
    return world.game() + "\\" + record::kStoreName + "\\" + id + "\\记录.txt";
}

record::LoadRecord recordOf(const RecordWorld& world, unsigned load)
{
    std::string text;
    record::LoadRecord r;
    EXPECT_TRUE(record::readWholeFile(recordFileOf(world, load), &text) && record::parseRecord(text, &r)) << load;
    return r;
}

const record::Entry* entryOf(const record::LoadRecord& r, const std::string& path)
{
    for (const record::Entry& e : r.entries)
        if (e.path == path) return &e;
    return nullptr;
}

// Whether a file anywhere under the game folder, its store included, holds
// these bytes.
bool heldSomewhere(const RecordWorld& world, const std::string& bytes)
{
    for (const auto& item : snapshotTree(world.game()))
        if (item.second == bytes) return true;
    return false;
}

// A load's record as version 2 wrote it (no saved size or print), the
// entry of `path`, when given, given the status text `status`.
void rewriteAsVersion2(const RecordWorld& world, unsigned load, const std::string& path = std::string(),
                       const std::string& status = std::string())
{
    const std::string now = record::formatRecord(recordOf(world, load));
    std::string old;
    for (std::size_t start = 0; start < now.size();) {
        const std::size_t stop = now.find("\r\n", start);
        std::string line = now.substr(start, stop - start);
        start = stop + 2;
        if (line.rfind("结束=", 0) == 0) break;
        if (line == "Quenmark 载入记录 3") line = "Quenmark 载入记录 2";
        std::vector<std::string> f;
        for (std::size_t from = 0;;) {
            const std::size_t tab = line.find('\t', from);
            f.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        if (f.size() == 9) {
            if (f[8] == path) f[2] = status;
            line = f[0] + "\t" + f[1] + "\t" + f[2] + "\t" + f[3] + "\t" + f[4] + "\t" + f[5] + "\t" + f[8];
        }
        old += line + "\r\n";
    }
    const std::size_t entries = std::count(old.begin(), old.end(), '\n') - 4;
    old += "结束=" + std::to_string(entries) + "\t" + record::sha256PrintOf(old.data(), old.size()).text() + "\r\n";
    writeFile(recordFileOf(world, load), old);
}

DWORD failFlushOfMapOneAndNew0(const std::string& path)
{
    const bool failing = path.find("maps\\1.map") != std::string::npos || path.find("data\\new0.txt") != std::string::npos;
    return failing ? ERROR_IO_DEVICE : 0;
}

}  // namespace

// The player (or the game) edits files a load wrote, one it replaced and
// one it added, and a second load saves the edits as its originals:
// whichever load is taken out first, the edits are never lost. Taken out
// first, the older load hands nothing over the edits: it keeps those
// entries, reported as changed, as it does when the newer load goes first;
// the newer load's take-out brings the edits back, and the player's "keep
// the current files" closes the older load.
TEST(InstallRecord, AnEditBetweenTwoLoadsSurvivesEitherOrderOfTakeOut)
{
    for (const bool olderFirst : {true, false}) {
        const std::string order = olderFirst ? "the older first" : "the newer first";
        RecordWorld world;
        ASSERT_TRUE(world.load(0));  // 甲 replaces data\a.txt and adds extra\x.txt
        const std::map<std::string, std::string> edits = {{"data\\a.txt", "the player's a"},
                                                          {"extra\\x.txt", "the player's x, a longer one"}};
        for (const auto& edit : edits) writeFile(world.game() + "\\" + edit.first, edit.second);
        ASSERT_TRUE(world.load(1));  // 乙 writes both, saving the edits
        const auto editsKept = [&] {
            std::string lost;
            for (const auto& edit : edits)
                if (!heldSomewhere(world, edit.second)) lost += " " + edit.first;
            return lost;
        };
        const auto changedLeftovers = [&](const record::CommandResult& result) {
            std::vector<record::Leftover> l = result.leftovers;
            std::sort(l.begin(), l.end(), [](const record::Leftover& x, const record::Leftover& y) { return x.path < y.path; });
            EXPECT_EQ(2u, l.size()) << order;
            if (l.size() != 2) return l;
            EXPECT_EQ("data\\a.txt", l[0].path);
            EXPECT_EQ("extra\\x.txt", l[1].path);
            for (const record::Leftover& one : l) EXPECT_EQ(record::Leftover::Kind::Changed, one.kind) << order << one.path;
            EXPECT_FALSE(l[0].added);
            EXPECT_TRUE(l[1].added);
            return l;
        };

        std::vector<record::Leftover> toKeep;
        if (olderFirst) {
            toKeep = changedLeftovers(record::takeOutMap(world.game(), "甲"));
            EXPECT_EQ("", editsKept()) << order;
            EXPECT_EQ(world.maps()[1].items.at("data\\a.txt"), readFile(world.game() + "\\data\\a.txt"));
            EXPECT_FALSE(exists(world.game() + "\\data\\new0.txt")) << "the rest of 甲 is out";
            EXPECT_TRUE(record::takeOutMap(world.game(), "乙").complete());
            for (const auto& edit : edits) EXPECT_EQ(edit.second, readFile(world.game() + "\\" + edit.first)) << order;
            changedLeftovers(record::takeOutMap(world.game(), "甲"));
        } else {
            EXPECT_TRUE(record::takeOutMap(world.game(), "乙").complete());
            for (const auto& edit : edits) EXPECT_EQ(edit.second, readFile(world.game() + "\\" + edit.first)) << order;
            toKeep = changedLeftovers(record::takeOutMap(world.game(), "甲"));
        }
        EXPECT_EQ("", editsKept()) << order;
        EXPECT_TRUE(record::keepCurrentFiles(world.game(), toKeep).complete()) << order;
        std::map<std::string, std::string> expected = world.originals();
        for (const auto& edit : edits) expected[edit.first] = edit.second;
        expected["extra"] = kFolderMark;
        EXPECT_EQ("", describeDifference(expected, world.actual())) << order;
        EXPECT_FALSE(storeExists(world)) << order;
    }
}

// A record of version 2 (no print of its saved files) that names a saved
// original no longer there: a game file that merely differs from what the
// load wrote is no proof of a put-back, and a newer load's saved file no
// proof of a hand-over; either entry stays, and the player's file with it.
// The first owner prints the saved files that are there and writes the
// record back as version 3; from then on a saved file altered within its
// size stops a take-out, as in any newer record.
TEST(InstallRecord, AVersion2RecordEarnsItsSavedPrintsOnce)
{
    struct Row {
        const char* what;
        bool twoLoads;
        const char* status;  // of data\a.txt in the first record
        bool removeSaved;
    };
    const Row rows[] = {
        {"a put-back stopped, its original gone, the file edited", false, "还原中", true},
        {"a hand-over stopped, the older original gone", true, "移交0002", true},
        {"every saved file there", false, "已写入", false},
    };
    for (const Row& row : rows) {
        RecordWorld world;
        ASSERT_TRUE(world.load(0));
        if (row.twoLoads) {
            ASSERT_TRUE(world.load(1));
        }
        rewriteAsVersion2(world, 1, "data\\a.txt", row.status);
        if (row.twoLoads) rewriteAsVersion2(world, 2);
        ASSERT_EQ(0u, readFile(recordFileOf(world, 1)).find("Quenmark 载入记录 2\r\n")) << row.what;
        const std::string a = world.game() + "\\data\\a.txt";
        if (row.removeSaved) {
            ASSERT_TRUE(DeleteFileA(savedA(world).c_str())) << row.what;
        }
        if (!row.twoLoads) writeFile(a, "edited by the player");
        const std::string inGame = readFile(a);

        EXPECT_EQ(record::Halt::None, record::recover(world.game()).halt) << row.what;
        EXPECT_EQ(0u, readFile(recordFileOf(world, 1)).find("Quenmark 载入记录 3\r\n")) << row.what;
        const record::LoadRecord first = recordOf(world, 1);
        const record::Entry* kept = entryOf(first, "data\\a.txt");
        ASSERT_NE(nullptr, kept) << row.what << ": the entry stays";
        EXPECT_EQ(inGame, readFile(a)) << row.what;
        const record::Entry* map = entryOf(first, "maps\\1.map");
        ASSERT_NE(nullptr, map);
        const std::string one = "original map one";
        EXPECT_EQ(record::sha256PrintOf(one.data(), one.size()), map->savedPrint) << row.what << ": printed";
        EXPECT_EQ(one.size(), map->savedSize);
        if (row.removeSaved) {
            EXPECT_FALSE(kept->savedPrint.known()) << row.what << ": gone, so not known";
            continue;
        }
        const std::string original = "original a";
        EXPECT_EQ(record::sha256PrintOf(original.data(), original.size()), kept->savedPrint) << row.what;
        writeFile(savedA(world), "original A");
        const record::CommandResult out = record::takeOutMap(world.game(), "甲");
        EXPECT_EQ(record::Halt::Damaged, out.halt) << row.what;
        EXPECT_EQ(DWORD(ERROR_CRC), out.fault.error) << row.what;
        EXPECT_EQ(inGame, readFile(a)) << row.what;
    }
}

// A load killed during its copy is settled by the next command, perhaps
// long after: a file at a path the map adds or replaces counts as the
// load's only when it holds the map file's bytes or the first of them (the
// copy stopped part-way). A file the game wrote there meanwhile is kept,
// reported as not known on every take-out, and never deleted; a replaced
// one keeps its saved original too.
TEST(InstallRecord, ARecoveryClaimsOnlyWhatTheMapsBytesProve)
{
    RecordWorld world;
    TempDir scratch("qmtrace");
    const TracedStep copying{"copying", 0};
    ASSERT_EQ(99u, runRecordChild("load", world, 0, scratch / "trace.txt", &copying));
    const auto& map = world.maps()[0].items;
    const std::string game = world.game();
    writeFile(game + "\\data\\new0.txt", map.at("data\\new0.txt").substr(0, 6));  // added, cut short
    writeFile(game + "\\maps\\1.map", map.at("maps\\1.map").substr(0, 4));        // replaced, cut short
    makeDir(game + "\\extra");
    makeDir(game + "\\extra\\deep");
    writeFile(game + "\\extra\\deep\\y.txt", map.at("extra\\deep\\y.txt"));  // added, whole
    writeFile(game + "\\extra\\x.txt", "the game wrote x");                 // added: not the map's
    writeFile(game + "\\data\\a.txt", "the game wrote a");                  // replaced: not the map's

    for (int attempt = 0; attempt < 2; ++attempt) {
        std::vector<record::Leftover> l = record::takeOutMap(game, "甲").leftovers;
        std::sort(l.begin(), l.end(), [](const record::Leftover& x, const record::Leftover& y) { return x.path < y.path; });
        ASSERT_EQ(2u, l.size()) << attempt;
        EXPECT_EQ("data\\a.txt", l[0].path);
        EXPECT_EQ("extra\\x.txt", l[1].path);
        for (const record::Leftover& one : l) EXPECT_EQ(record::Leftover::Kind::NotKnown, one.kind) << one.path;
        EXPECT_FALSE(l[0].added);
        EXPECT_TRUE(l[1].added);
        EXPECT_EQ("the game wrote x", readFile(game + "\\extra\\x.txt")) << attempt;
        EXPECT_EQ("the game wrote a", readFile(game + "\\data\\a.txt")) << attempt;
        EXPECT_EQ("original a", readFile(savedA(world))) << attempt;
        EXPECT_FALSE(exists(game + "\\data\\new0.txt")) << "a cut-short copy is the load's";
        EXPECT_FALSE(exists(game + "\\extra\\deep")) << "so is a whole one";
        EXPECT_EQ("original map one", readFile(game + "\\maps\\1.map"));
        EXPECT_EQ(std::vector<std::string>{"甲"}, names(record::loadedMaps(game)));
    }
}

// A file whose bytes the load cannot make sure of on the disk (its flush
// failed, or another program held it so that it could not be opened to
// flush) is not vouched for: the record keeps it without a print, the load
// names it, and no take-out removes it or puts an original over it. A
// read-only file is flushed all the same, and stays read-only.
TEST(InstallRecord, AFileThatCannotBeMadeSureOfOnTheDiskIsNotVouchedFor)
{
    RecordWorld world;
    const std::string game = world.game();
    record::setFlushFault(failFlushOfMapOneAndNew0);
    win::ScopedHandle held;
    const record::LoadResult result = world.loadWith(0, [&] {
        const bool copied = quietShellCopy(world.mapFolder(0) + "\\*", game + "\\");
        // As Windows' shell copies a read-only map file.
        SetFileAttributesA((game + "\\data\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        held.reset(CreateFileA((game + "\\extra\\x.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               0, nullptr));
        return copied;
    });
    record::setFlushFault(nullptr);
    ASSERT_TRUE(held.valid());
    held.reset();
    ASSERT_EQ(record::LoadOutcome::Copied, result.outcome);
    std::vector<std::string> unsure = result.unsure;
    std::sort(unsure.begin(), unsure.end());
    EXPECT_EQ((std::vector<std::string>{"data\\new0.txt", "extra\\x.txt", "maps\\1.map"}), unsure);

    const record::LoadRecord r = recordOf(world, 1);
    for (const std::string& path : unsure) {
        const record::Entry* e = entryOf(r, path);
        ASSERT_NE(nullptr, e) << path;
        EXPECT_FALSE(e->print.known()) << path;
    }
    const record::Entry* a = entryOf(r, "data\\a.txt");
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(a->print.known()) << "a read-only file is flushed and vouched for";
    EXPECT_TRUE(GetFileAttributesA((game + "\\data\\a.txt").c_str()) & FILE_ATTRIBUTE_READONLY);

    std::vector<record::Leftover> l = record::takeOutMap(game, "甲").leftovers;
    std::sort(l.begin(), l.end(), [](const record::Leftover& x, const record::Leftover& y) { return x.path < y.path; });
    ASSERT_EQ(3u, l.size());
    for (std::size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(unsure[i], l[i].path);
        EXPECT_EQ(record::Leftover::Kind::NotKnown, l[i].kind) << l[i].path;
    }
    const auto& map = world.maps()[0].items;
    for (const std::string& path : unsure) EXPECT_EQ(map.at(path), readFile(game + "\\" + path)) << path;
    EXPECT_EQ("original map one", readFile(game + "\\" + record::kStoreName + "\\0001\\原文件\\maps\\1.map"));
    EXPECT_EQ("original a", readFile(game + "\\data\\a.txt")) << "the vouched-for files are out";
    EXPECT_FALSE(exists(game + "\\extra\\deep"));
    SetFileAttributesA((game + "\\data\\a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}
