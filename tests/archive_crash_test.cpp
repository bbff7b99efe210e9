// A run that is killed, or still running, while it unpacks a map over an
// older one: the map's name holds the old map or the new one, whole, and
// the next run puts the library right without touching a live run's work.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <map>
#include <sstream>
#include <thread>

#include "archive/map_unpack.h"
#include "common/scoped_win.h"
#include "support/crash_child.h"
#include "support/files.h"
#include "support/zip_writer.h"
#include "ui/boxes/unpack_fault_text.h"

using namespace testing_support;

namespace {

using Tree = std::map<std::string, std::string>;

// The map's name in every library: the child gets it as an argument, and the checks look for a
// folder of this name.
const char kMap[] = "冰封王座";

// Every file differs in content, and the folders differ, so a snapshot can match at most one of
// the two maps.
const Tree kOldMap = {{"单位.ini", "old units"}, {"旧", kFolderMark}, {"旧\\地形.dat", "old terrain"}};
const Tree kNewMap = {{"单位.ini", "new units"}, {"新", kFolderMark}, {"新\\淺.dat", "new terrain"},
                      {"新\\空", kFolderMark}};

// Unpacks to kNewMap: every entry sits under one top folder, which the unpacking drops, and the
// trailing slash makes the empty folder.
std::string newMapArchive()
{
    std::vector<ZipItem> items(3);
    items[0].name = "图/单位.ini";
    items[0].data = "new units";
    items[0].deflate = true;
    items[1].name = "图/新/淺.dat";
    items[1].data = "new terrain";
    items[2].name = "图/新/空/";
    return zipArchive(items);
}

void plantOldMap(const std::string& library)
{
    for (const auto& item : kOldMap) {
        if (item.second == kFolderMark) makeDir(library + "\\" + kMap + "\\" + item.first);
        else writeTreeFile(library, std::string(kMap) + "\\" + item.first, item.second);
    }
}

// Returns the child's exit code. Without killStep the child runs to the end and records its steps
// in `trace`. With one, killStep and killIndex are passed on so the child stops at that traced
// step.
DWORD runChild(const std::string& zip, const std::string& library, const std::string& trace,
               const std::string& killStep = std::string(), unsigned killIndex = 0)
{
    std::string command = quoted(testProgramFolder() + "\\" + QM_ARCHIVE_CHILD) + " " + quoted(zip) + " " +
                          quoted(library) + " " + quoted(kMap) + " " + quoted(trace);
    if (!killStep.empty()) command += " " + killStep + " " + std::to_string(killIndex);
    return runAndWait(command);
}

// The library with the map alone in it, the map as given.
std::string describeLibrary(const std::string& library, const Tree& map)
{
    Tree expected;
    expected[kMap] = kFolderMark;
    for (const auto& item : map) expected[std::string(kMap) + "\\" + item.first] = item.second;
    return describeDifference(expected, snapshotTree(library));
}

}  // namespace

TEST(ArchiveCrash, AKillAtAnyStepLeavesTheOldMapOrTheNewOneWhole)
{
    TempDir scratch("qmzipkill");
    const std::string zip = scratch / "图.zip";
    const std::string trace = scratch / "steps.txt";
    writeFile(zip, newMapArchive());

    // A first, unkilled run records the steps the unpacking passes through; each of them then
    // becomes the kill point of a run of its own.
    std::vector<TracedStep> steps;
    {
        const std::string library = scratch / "unkilled";
        makeDir(library);
        plantOldMap(library);
        ASSERT_EQ(0u, runChild(zip, library, trace));
        ASSERT_EQ("", describeLibrary(library, kNewMap)) << "the run unkilled";
        steps = readTrace(trace);
        ASSERT_GE(steps.size(), 5u);
    }
    bool newMapIn = false;
    for (const TracedStep& step : steps) {
        SCOPED_TRACE(step.name + " " + std::to_string(step.index));
        // Steps come in traced order and the flag stays set. A kill after "new-moved" must end
        // with the new map, and any earlier kill with the old one.
        newMapIn = newMapIn || step.name == "new-moved";
        // Each kill point gets a fresh library, named after its step and index, so no two runs
        // share one.
        const std::string library = scratch / ("killed-" + step.name + std::to_string(step.index));
        makeDir(library);
        plantOldMap(library);
        // The child is expected to exit with 99 when it stops at the asked step, which tells that
        // apart from a normal end with 0.
        ASSERT_EQ(99u, runChild(zip, library, scratch / "ignored.txt", step.name, step.index));

        // Right after the kill the name holds one map or the other, whole
        // (or, between the two renames, nothing).
        const std::string map = library + "\\" + kMap;
        if (exists(map)) {
            const Tree found = snapshotTree(map);
            EXPECT_TRUE(found == kOldMap || found == kNewMap) << describeDifference(kOldMap, found);
        }
        // cleanUpLeftovers is what the next run does first; afterwards the library must hold
        // exactly one whole map, chosen by how far the killed run got.
        archive::cleanUpLeftovers(library);
        EXPECT_EQ("", describeLibrary(library, newMapIn ? kNewMap : kOldMap));
    }
}

TEST(ArchiveCrash, ALiveRunsWorkFolderIsLeftAlone)
{
    TempDir scratch("qmzipbusy");
    const std::string zip = scratch / "图.zip";
    const std::string library = scratch / "地图库";
    makeDir(library);
    writeFile(zip, newMapArchive());

    // Manual-reset events stay signalled once set, however often the callback or the LetGo
    // destructor sets them or waits on them.
    win::ScopedHandle started(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    win::ScopedHandle go(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    archive::UnpackOptions options;
    // The first report with bytes done holds the run inside its work. It signals `started` and
    // then waits up to 30 seconds for `go`.
    options.progress = [&](std::uint64_t done, std::uint64_t) {
        if (done > 0) {
            SetEvent(started.get());
            WaitForSingleObject(go.get(), 30000);
        }
        return true;
    };
    archive::UnpackResult result;
    std::atomic<bool> ok{false};
    std::thread run([&] { ok = archive::unpackMapArchive(zip, library, kMap, options, &result); });
    // However the test ends, the run is let go on and joined first: a
    // thread still joinable when it goes would end the whole test program.
    struct LetGo {
        HANDLE event;
        std::thread& thread;
        ~LetGo()
        {
            SetEvent(event);
            if (thread.joinable()) thread.join();
        }
    } letGo{go.get(), run};
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(started.get(), 30000));

    auto workFolders = [&] {
        std::vector<std::string> found;
        for (const auto& item : snapshotTree(library))
            if (archive::isUnpackWorkFolder(item.first)) found.push_back(item.first);
        return found;
    };
    // While the run is held, exactly one work folder must exist and be hidden. It belongs to a
    // live run, so cleanUpLeftovers must leave it as it was.
    const std::vector<std::string> before = workFolders();
    ASSERT_EQ(1u, before.size());
    EXPECT_TRUE(GetFileAttributesA((library + "\\" + before[0]).c_str()) & FILE_ATTRIBUTE_HIDDEN);
    archive::cleanUpLeftovers(library);
    EXPECT_EQ(before, workFolders());

    // Letting go here, before LetGo does, lets the run finish so its result and the finished map
    // can be checked.
    SetEvent(go.get());
    run.join();
    EXPECT_TRUE(ok) << ui::unpackFaultText(result, kMap);
    EXPECT_EQ("", describeLibrary(library, kNewMap));
}
