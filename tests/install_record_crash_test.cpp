// Kills at every step of a load and of a take-out: a process of its own
// runs the operation and ends at the step as a kill would; then a fresh
// process takes everything out, which must give the game's own folder byte
// for byte.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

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
