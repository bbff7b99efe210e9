// Kills at every step of a load and of a take-out: a process of its own
// runs the operation and ends at the step as a kill would (inside a file's
// copy too, which leaves the file half-written); then a fresh process takes
// everything out, which must give the game's own folder byte for byte. In
// a world large enough for the record's pool, the kills land while other
// threads are mid-file, and the game writes files before the recovery.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "record/install_store.h"
#include "support/crash_child.h"
#include "support/files.h"
#include "support/record_world.h"

using namespace testing_support;

namespace {

DWORD runChild(const std::string& op, const RecordWorld& world, std::size_t map, const std::string& trace,
               const TracedStep* killAt = nullptr)
{
    return runRecordChild(op, world, map, trace, killAt);
}

struct Operation {
    const char* op;
    std::size_t map;
    std::vector<std::size_t> before;  // loaded first, oldest first
    std::vector<std::size_t> after;   // loaded once the operation is complete
};

void prepare(const RecordWorld& world, const Operation& o)
{
    for (std::size_t m : o.before) ASSERT_TRUE(world.load(m));
}

void killAtEveryStep(const Operation& o)
{
    TempDir scratch("qmtrace");
    const std::string trace = scratch / "steps.txt";
    std::vector<TracedStep> steps;
    {
        RecordWorld world;
        prepare(world, o);
        ASSERT_EQ(0u, runChild(o.op, world, o.map, trace));
        ASSERT_EQ("", describeDifference(world.expected(o.after), world.actual())) << "the operation unkilled";
        steps = readTrace(trace);
        ASSERT_GE(steps.size(), 3u);
    }
    for (const TracedStep& at : steps) {
        const std::string where = std::string(o.op) + " killed at " + at.name + " " + std::to_string(at.index);
        RecordWorld world;
        prepare(world, o);
        ASSERT_EQ(99u, runChild(o.op, world, o.map, scratch / "ignored.txt", &at)) << where;
        if (std::string(o.op) != "load") {
            // Nothing of a take-out is ever half done once the store is
            // opened again: each load is in or out (taking everything out
            // goes newest first).
            ASSERT_TRUE(record::recover(world.game()).complete()) << where;
            const auto now = world.actual();
            bool whole = now == world.expected(o.before) || now == world.expected(o.after);
            for (std::size_t kept = 0; kept < o.before.size() && std::string(o.op) == "all"; ++kept)
                whole |= now == world.expected({o.before.begin(), o.before.begin() + kept});
            EXPECT_TRUE(whole) << where << ":\n" << describeDifference(world.expected(o.after), now);
        }
        ASSERT_EQ(0u, runChild("all", world, o.map, scratch / "ignored.txt")) << where;
        EXPECT_EQ("", describeDifference(world.originals(), world.actual())) << where;
        EXPECT_FALSE(exists(world.game() + "\\" + record::kStoreName)) << where;
    }
}

}  // namespace

TEST(InstallRecordCrash, LoadingOverTwoLoadedMaps) { killAtEveryStep({"load", 2, {0, 1}, {0, 1, 2}}); }

TEST(InstallRecordCrash, LoadingTheOldestLoadedMapAgain) { killAtEveryStep({"load", 0, {0, 1}, {1, 0}}); }

TEST(InstallRecordCrash, TakingOutTheOldestOfThree) { killAtEveryStep({"out", 0, {0, 1, 2}, {1, 2}}); }

TEST(InstallRecordCrash, TakingOutTheNewestOfThree) { killAtEveryStep({"out", 2, {0, 1, 2}, {0, 1}}); }

TEST(InstallRecordCrash, TakingOutEverything) { killAtEveryStep({"all", 0, {0, 1, 3}, {}}); }

// A kill inside the recovery that follows a kill: a take-out of the oldest
// of three loads is killed at each of its steps, then the recovery of each
// such store is killed at each of its own steps, and a restore after that
// must still give the game's own folder byte for byte.
TEST(InstallRecordCrash, KillsInsideTheRecoveryOfAKilledTakeOut)
{
    const Operation o{"out", 0, {0, 1, 2}, {1, 2}};
    TempDir scratch("qmtrace");
    std::vector<TracedStep> outSteps;
    {
        RecordWorld world;
        prepare(world, o);
        ASSERT_EQ(0u, runChild("out", world, 0, scratch / "out.txt"));
        outSteps = readTrace(scratch / "out.txt");
    }
    // The first step of each kind is enough to stop the take-out in each
    // of its phases.
    std::vector<std::string> seen;
    for (const TracedStep& first : outSteps) {
        if (std::find(seen.begin(), seen.end(), first.name) != seen.end()) continue;
        seen.push_back(first.name);
        // What the recovery of this store goes through, unkilled.
        std::vector<TracedStep> recoverySteps;
        {
            RecordWorld world;
            prepare(world, o);
            ASSERT_EQ(99u, runChild("out", world, 0, scratch / "ignored.txt", &first));
            const std::string trace = scratch / ("recovery-" + first.name + std::to_string(first.index) + ".txt");
            ASSERT_EQ(0u, runChild("recover", world, 0, trace));
            recoverySteps = readTrace(trace);
        }
        for (const TracedStep& second : recoverySteps) {
            const std::string where = "take-out killed at " + first.name + " " + std::to_string(first.index) +
                                      ", its recovery at " + second.name + " " + std::to_string(second.index);
            RecordWorld world;
            prepare(world, o);
            ASSERT_EQ(99u, runChild("out", world, 0, scratch / "ignored.txt", &first)) << where;
            ASSERT_EQ(99u, runChild("recover", world, 0, scratch / "ignored.txt", &second)) << where;
            ASSERT_EQ(0u, runChild("all", world, 0, scratch / "ignored.txt")) << where;
            EXPECT_EQ("", describeDifference(world.originals(), world.actual())) << where;
            EXPECT_FALSE(exists(world.game() + "\\" + record::kStoreName)) << where;
        }
    }
}

namespace {

// Where to kill an operation that passes hundreds of steps: the first, a
// middle one and the last of each step it passes.
std::vector<TracedStep> firstMiddleLast(const std::vector<TracedStep>& steps)
{
    std::vector<TracedStep> picked;
    std::vector<std::string> names;
    for (const TracedStep& s : steps)
        if (std::find(names.begin(), names.end(), s.name) == names.end()) names.push_back(s.name);
    for (const std::string& name : names) {
        unsigned last = 0;
        for (const TracedStep& s : steps)
            if (s.name == name) last = std::max(last, s.index);
        for (unsigned index : {0u, last / 2, last})
            if (picked.empty() || picked.back().name != name || picked.back().index != index)
                picked.push_back({name, index});
    }
    return picked;
}

constexpr unsigned kPoolWorld = 80;  // the record uses its pool from 64 items on

// Between the kill and the next owner the game goes on: it writes a file
// where the killed operation's map adds one, at a path the game folder
// lacks now, and a save of its own. Both are the game folder's from then
// on. The files written, by relative path.
std::map<std::string, std::string> gameWritesAfterTheKill(const RecordWorld& world, std::size_t map)
{
    std::map<std::string, std::string> written = {{"saves\\after-the-kill.sav", "the game's save"}};
    const auto& items = world.maps()[map].items;
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        if (item->second != kFolderMark && !world.originals().count(item->first) &&
            !exists(world.game() + "\\" + item->first)) {
            written[item->first] = "the game wrote " + item->first;
            break;
        }
    for (const auto& file : written) writeTreeFile(world.game(), file.first, file.second);
    return written;
}

void killWhileThePoolIsAtWork(const Operation& o)
{
    TempDir scratch("qmtrace");
    const std::string trace = scratch / "steps.txt";
    std::vector<TracedStep> steps;
    {
        RecordWorld world({kPoolWorld, std::string()});
        prepare(world, o);
        ASSERT_EQ(0u, runChild(o.op, world, o.map, trace));
        ASSERT_EQ("", describeDifference(world.expected(o.after), world.actual())) << "the operation unkilled";
        steps = readTrace(trace);
    }
    ASSERT_GT(steps.size(), static_cast<std::size_t>(kPoolWorld));
    unsigned halfWritten = 0;
    for (const TracedStep& at : firstMiddleLast(steps)) {
        const std::string where = std::string(o.op) + " killed at " + at.name + " " + std::to_string(at.index);
        RecordWorld world({kPoolWorld, std::string()});
        prepare(world, o);
        ASSERT_EQ(99u, runChild(o.op, world, o.map, scratch / "ignored.txt", &at)) << where;
        if (at.name == "half-written") {
            // The file the copy was writing is there, cut short.
            const auto now = world.actual();
            for (const auto& item : world.maps()[o.map].items)
                halfWritten += item.second != kFolderMark && now.count(item.first) &&
                               now.at(item.first).size() < item.second.size() &&
                               item.second.compare(0, now.at(item.first).size(), now.at(item.first)) == 0;
        }
        const auto written = gameWritesAfterTheKill(world, o.map);
        ASSERT_EQ(0u, runChild("recover", world, o.map, scratch / "ignored.txt")) << where;
        // What the game wrote where the map adds a file is not the map's:
        // no take-out may remove it, so taking everything out leaves it,
        // reported as not known.
        const DWORD all = runChild("all", world, o.map, scratch / "ignored.txt");
        EXPECT_TRUE(all == 0 || all == 1) << where << " " << all;
        auto expected = world.originals();
        for (const auto& file : written) {
            expected[file.first] = file.second;
            for (const std::string& folder : foldersAbove(file.first)) expected[folder] = kFolderMark;
        }
        EXPECT_EQ("", describeDifference(expected, world.actual())) << where;
    }
    if (std::string(o.op) == "load") {
        EXPECT_LT(0u, halfWritten) << "no kill left a file half-written";
    }
}

}  // namespace

// Kills while the pool's threads save originals, put files back or hand
// them on: the world is large enough that the record spreads that work
// over its pool, so the other threads are mid-file when the kill lands.
TEST(InstallRecordCrash, LoadingALargeMapWhileThePoolIsAtWork) { killWhileThePoolIsAtWork({"load", 6, {0}, {0, 6}}); }

TEST(InstallRecordCrash, TakingOutALargeMapWhileThePoolIsAtWork)
{
    killWhileThePoolIsAtWork({"out", 6, {6, 0}, {0}});
}

TEST(InstallRecordCrash, TakingEverythingOutOfALargeWorldWhileThePoolIsAtWork)
{
    killWhileThePoolIsAtWork({"all", 0, {0, 6}, {}});
}
