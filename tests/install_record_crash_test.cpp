// Kills at every step of a load and of a take-out: a process of its own
// runs the operation and ends at the step as a kill would; then a fresh
// process takes everything out, which must give the game's own folder byte
// for byte.
#include <gtest/gtest.h>
#include <windows.h>

#include "record/install_store.h"
#include "support/crash_child.h"
#include "support/files.h"
#include "support/record_world.h"

using namespace testing_support;

namespace {

// Runs the child and returns its exit code.
DWORD runChild(const std::string& op, const RecordWorld& world, std::size_t map, const std::string& trace,
               const TracedStep* killAt = nullptr)
{
    const std::string child = testProgramFolder() + "\\" + QM_RECORD_CHILD;
    std::string command = quoted(child) + " " + op + " " + quoted(world.game()) + " " +
                          quoted(world.mapFolder(map)) + " " + quoted(world.maps()[map].name) + " " + quoted(trace);
    if (killAt) command += " " + killAt->name + " " + std::to_string(killAt->index);
    return runAndWait(command);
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
            record::recover(world.game());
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
