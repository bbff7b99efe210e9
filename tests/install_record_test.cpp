// The install record on real folders: any order of loads and take-outs
// against a plain model, files changed or locked after a load, saving that
// fails, and the record's own text.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "record/file_stamp.h"
#include "record/install_store.h"
#include "record/load_record.h"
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

bool storeExists(const RecordWorld& world)
{
    return GetFileAttributesA((world.game() + "\\" + record::kStoreName).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

// Random sequences of loads (also of loaded maps), take-outs of one map and
// take-outs of everything; after every step the game folder must be what
// the model says: each file from the newest loaded map that has it, else
// the game's own, and no folder that only loads made once none needs it.
TEST(InstallRecordModel, AnyOrderOfLoadsAndTakeOutsKeepsTheGameFolderAsTheModelSays)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        RecordWorld world;
        std::mt19937 random(seed);
        std::vector<std::size_t> loaded;
        std::ostringstream history;
        for (int stepNo = 0; stepNo < 40; ++stepNo) {
            const unsigned roll = random() % 10;
            const std::size_t map = random() % world.maps().size();
            if (roll < 5) {
                history << " load " << map;
                ASSERT_TRUE(world.load(map)) << "seed " << seed << ":" << history.str();
                loaded.erase(std::remove(loaded.begin(), loaded.end(), map), loaded.end());
                loaded.push_back(map);
            } else if (roll < 9) {
                history << " out " << map;
                EXPECT_TRUE(record::takeOutMap(world.game(), world.maps()[map].name).empty());
                loaded.erase(std::remove(loaded.begin(), loaded.end(), map), loaded.end());
            } else {
                history << " all";
                EXPECT_TRUE(record::takeOutAll(world.game()).empty());
                loaded.clear();
            }
            const std::string difference = describeDifference(world.expected(loaded), world.actual());
            ASSERT_EQ("", difference) << "seed " << seed << ", steps:" << history.str();
            ASSERT_EQ(names(world, loaded), names(record::loadedMaps(world.game())))
                << "seed " << seed << ", steps:" << history.str();
        }
        EXPECT_TRUE(record::takeOutAll(world.game()).empty());
        EXPECT_EQ("", describeDifference(world.originals(), world.actual())) << "seed " << seed;
        EXPECT_FALSE(storeExists(world)) << "the store goes with the last load";
    }
}

TEST(InstallRecord, TheMiddleOfThreeLoadsHandsItsOriginalToTheNewest)
{
    RecordWorld world;
    ASSERT_TRUE(world.load(0));
    ASSERT_TRUE(world.load(1));
    ASSERT_TRUE(world.load(2));  // all three replace data\a.txt
    const std::string a = world.game() + "\\data\\a.txt";
    EXPECT_TRUE(record::takeOutMap(world.game(), world.maps()[1].name).empty());
    EXPECT_EQ(world.maps()[2].items.at("data\\a.txt"), readFile(a)) << "the newest stays in place";
    EXPECT_TRUE(record::takeOutMap(world.game(), world.maps()[2].name).empty());
    EXPECT_EQ(world.maps()[0].items.at("data\\a.txt"), readFile(a)) << "the oldest comes back, not the middle";
    EXPECT_TRUE(record::takeOutMap(world.game(), world.maps()[0].name).empty());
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
    EXPECT_EQ(0u, text.find("Quenmark 载入记录 1\r\n地图=甲\r\n状态=已载入\r\n"));
    const record::Stamp added = record::stampOf(world.game() + "\\data\\new0.txt");
    const std::string line = "文件\t新增\t已写入\t" + std::to_string(added.size) + "\t" + std::to_string(added.time) +
                             "\tdata\\new0.txt\r\n";
    EXPECT_NE(std::string::npos, text.find(line)) << text;
    EXPECT_NE(std::string::npos, text.find("目录\t新建\t已写入\t0\t0\textra\r\n")) << text;
    EXPECT_NE(std::string::npos, text.find("目录\t原有\t已写入\t0\t0\tdata\r\n")) << text;
    EXPECT_EQ(text, record::formatRecord(parsed)) << "the text round-trips";
}

TEST(InstallRecord, ARecordTextThatIsNotARecordIsRefused)
{
    const char* bad[] = {
        "",
        "Quenmark 载入记录 2\r\n地图=a\r\n状态=已载入\r\n",
        "Quenmark 载入记录 1\r\n地图=a\r\n状态=坏了\r\n",
        "Quenmark 载入记录 1\r\n地图=a\r\n状态=已载入\r\n文件\t替换\t已写入\t1\t2\r\n",
        "Quenmark 载入记录 1\r\n地图=a\r\n状态=已载入\r\n文件\t替换\t已写入\tx\t2\ta\r\n",
        "Quenmark 载入记录 1\r\n地图=a\r\n状态=已载入\r\n文件\t替换\t移交0\t1\t2\ta\r\n",
        "Quenmark 载入记录 1\r\n地图=a\r\n状态=已载入\r\n链接\t替换\t已写入\t1\t2\ta\r\n",
    };
    for (const char* text : bad) {
        record::LoadRecord r;
        EXPECT_FALSE(record::parseRecord(text, &r)) << text;
    }
}

TEST(InstallRecord, AnUnreadableRecordIsLeftAloneAndNeverActedOn)
{
    RecordWorld world;
    ASSERT_TRUE(world.load(0));
    const std::string recordFile = world.game() + "\\" + record::kStoreName + "\\0001\\记录.txt";
    writeFile(recordFile, "damaged");
    EXPECT_TRUE(record::loadedMaps(world.game()).empty());
    EXPECT_TRUE(record::takeOutAll(world.game()).empty());
    EXPECT_EQ("damaged", readFile(recordFile)) << "nothing it protects is given up";
    EXPECT_EQ("original a", readFile(world.game() + "\\" + record::kStoreName + "\\0001\\原文件\\data\\a.txt"));
    ASSERT_TRUE(world.load(1));
    EXPECT_EQ(std::vector<std::string>{"乙"}, names(record::loadedMaps(world.game())));
    EXPECT_TRUE(exists(world.game() + "\\" + record::kStoreName + "\\0002")) << "a new load takes the next number";
}

// A file changed after its load is left as it is and its original stays
// saved; once the player deletes the changed file, or puts the original's
// bytes back, a second take-out completes.
TEST(InstallRecord, AFileChangedSinceItsLoadIsLeftReportedAndKept)
{
    struct Row {
        const char* what;
        void (*after)(const std::string& file);
        const char* expectAfterRetry;
    };
    const Row rows[] = {
        {"deleted by the player", [](const std::string& f) { DeleteFileA(f.c_str()); }, "original a"},
        {"left changed", [](const std::string&) {}, "changed by the game"},
    };
    for (const Row& row : rows) {
        RecordWorld world;
        ASSERT_TRUE(world.load(0));
        const std::string a = world.game() + "\\data\\a.txt";
        writeFile(a, "changed by the game");
        const auto leftovers = record::takeOutMap(world.game(), "甲");
        ASSERT_EQ(1u, leftovers.size()) << row.what;
        EXPECT_EQ("data\\a.txt", leftovers[0].path);
        EXPECT_EQ(0u, leftovers[0].error) << "0 stands for changed since the load";
        EXPECT_EQ("changed by the game", readFile(a));
        EXPECT_FALSE(exists(world.game() + "\\data\\new0.txt")) << "the rest is taken out";
        EXPECT_EQ("original map one", readFile(world.game() + "\\maps\\1.map"));
        EXPECT_EQ(std::vector<std::string>{"甲"}, names(record::loadedMaps(world.game())));
        EXPECT_TRUE(exists(world.game() + "\\" + record::kStoreName + "\\0001\\原文件\\data\\a.txt"));

        row.after(a);
        const auto again = record::takeOutAll(world.game());
        EXPECT_EQ(readFile(a) == "original a" ? 0u : 1u, again.size()) << row.what;
        EXPECT_EQ(row.expectAfterRetry, readFile(a)) << row.what;
    }
}

TEST(InstallRecord, AFileEqualToItsSavedOriginalCountsAsPutBack)
{
    RecordWorld world;
    ASSERT_TRUE(world.load(0));
    const std::string a = world.game() + "\\data\\a.txt";
    const std::string saved = world.game() + "\\" + record::kStoreName + "\\0001\\原文件\\data\\a.txt";
    ASSERT_TRUE(CopyFileA(saved.c_str(), a.c_str(), FALSE)) << "the player put the original back by hand";
    EXPECT_TRUE(record::takeOutAll(world.game()).empty());
    EXPECT_EQ("", describeDifference(world.originals(), world.actual()));
    EXPECT_FALSE(storeExists(world));
}

TEST(InstallRecord, ALockedGameFileStaysRecordedUntilItCanBePutBack)
{
    RecordWorld world;
    ASSERT_TRUE(world.load(0));
    const std::string a = world.game() + "\\data\\a.txt";
    HANDLE held = CreateFileA(a.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    const auto leftovers = record::takeOutAll(world.game());
    CloseHandle(held);
    ASSERT_EQ(1u, leftovers.size());
    EXPECT_EQ("data\\a.txt", leftovers[0].path);
    EXPECT_NE(0u, leftovers[0].error);
    EXPECT_EQ(world.maps()[0].items.at("data\\a.txt"), readFile(a));
    EXPECT_EQ("original a", readFile(world.game() + "\\" + record::kStoreName + "\\0001\\原文件\\data\\a.txt"))
        << "a put-back that failed keeps the saved original";
    EXPECT_TRUE(record::takeOutAll(world.game()).empty()) << "choosing the command again retries";
    EXPECT_EQ("", describeDifference(world.originals(), world.actual()));
}

TEST(InstallRecord, ACopyThatEndedEarlyRecordsWhatItWrote)
{
    RecordWorld world;
    record::PendingLoad pending;
    ASSERT_TRUE(world.begin(0, &pending));
    // The copy wrote one replaced file and one new one, then stopped.
    ASSERT_TRUE(CopyFileA((world.mapFolder(0) + "\\data\\a.txt").c_str(), (world.game() + "\\data\\a.txt").c_str(), FALSE));
    makeDir(world.game() + "\\extra");
    ASSERT_TRUE(CopyFileA((world.mapFolder(0) + "\\extra\\x.txt").c_str(), (world.game() + "\\extra\\x.txt").c_str(), FALSE));
    record::finishLoad(pending);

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
    EXPECT_TRUE(record::takeOutMap(world.game(), "甲").empty());
    EXPECT_EQ("", describeDifference(world.originals(), world.actual()));
}

TEST(InstallRecord, ALoadThatWroteNothingLeavesNoRecord)
{
    RecordWorld world;
    record::PendingLoad pending;
    ASSERT_TRUE(world.begin(1, &pending));
    record::finishLoad(pending);  // the copy was cancelled at once
    EXPECT_TRUE(record::loadedMaps(world.game()).empty());
    EXPECT_FALSE(storeExists(world));
}

// Saving that fails copies nothing and leaves nothing half saved.
TEST(InstallRecord, ALoadWhoseOriginalsCannotBeSavedIsRefusedWithNothingLeft)
{
    using Why = record::LoadRefusal::Why;
    RecordWorld world;
    const auto before = snapshotTree(world.game());
    record::PendingLoad pending;
    record::LoadRefusal refusal;

    // A game file held open without sharing cannot be read for saving.
    const std::string b = world.game() + "\\data\\b.txt";
    HANDLE held = CreateFileA(b.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(record::beginLoad(world.game(), world.mapFolder(1), "乙", &pending, &refusal));
    CloseHandle(held);
    EXPECT_EQ(Why::CannotSave, refusal.why);
    EXPECT_EQ("data\\b.txt", refusal.path);
    EXPECT_NE(0u, refusal.error);
    EXPECT_EQ(before, snapshotTree(world.game())) << "no store, no half-saved file";

    // A file where the store would go.
    writeFile(world.game() + "\\" + record::kStoreName, "in the way");
    EXPECT_FALSE(record::beginLoad(world.game(), world.mapFolder(1), "乙", &pending, &refusal));
    EXPECT_EQ(Why::CannotSave, refusal.why);
    EXPECT_EQ(record::kStoreName, refusal.path);
    DeleteFileA((world.game() + "\\" + record::kStoreName).c_str());
    EXPECT_EQ(before, snapshotTree(world.game()));
}

TEST(InstallRecord, MapsThatCouldNotBeTakenBackAreRefused)
{
    using Why = record::LoadRefusal::Why;
    RecordWorld world;
    record::PendingLoad pending;
    record::LoadRefusal refusal;
    const auto before = snapshotTree(world.game());

    makeDir(world.mapFolder(3) + "\\" + record::kStoreName);
    EXPECT_FALSE(record::beginLoad(world.game(), world.mapFolder(3), "丁", &pending, &refusal));
    EXPECT_EQ(Why::ReservedName, refusal.why);
    RemoveDirectoryA((world.mapFolder(3) + "\\" + record::kStoreName).c_str());

    makeDir(world.mapFolder(3) + "\\game.exe");  // a folder where the game has a file
    EXPECT_FALSE(record::beginLoad(world.game(), world.mapFolder(3), "丁", &pending, &refusal));
    EXPECT_EQ(Why::KindClash, refusal.why);
    EXPECT_EQ("game.exe", refusal.path);
    RemoveDirectoryA((world.mapFolder(3) + "\\game.exe").c_str());

    EXPECT_FALSE(record::beginLoad(world.game(), world.library() + "\\missing", "missing", &pending, &refusal));
    EXPECT_EQ(Why::MapUnreadable, refusal.why);
    EXPECT_EQ(before, snapshotTree(world.game()));
}

TEST(InstallRecord, ReadOnlyFilesArePutBack)
{
    RecordWorld world;
    SetFileAttributesA((world.game() + "\\data\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA((world.mapFolder(1) + "\\data\\b.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(world.load(1));
    EXPECT_TRUE(record::takeOutAll(world.game()).empty());
    EXPECT_EQ("", describeDifference(world.originals(), world.actual()));
    EXPECT_FALSE(storeExists(world));
    SetFileAttributesA((world.game() + "\\data\\a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesA((world.mapFolder(1) + "\\data\\b.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}
