// Switching between two sets of maps with one call of the record's switch,
// against the same take-outs and loads made one by one with the same calls
// and the same quiet copy: what the switch adds (its plan and its one look
// at what the loads replace) over the steps themselves.
#include "benches.h"

#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/make_folders.h"
#include "record/install_store.h"
#include "record/load_sequence.h"
#include "record/map_switch.h"
#include "stopwatch.h"
#include "ui/commands/shell_ops.h"

namespace bench {

namespace {

constexpr int kMapsPerSet = 5;
constexpr int kSharedFiles = 50;  // in every map and in the game: each load replaces them

bool writeBlock(const std::string& path, const std::string& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

// `files` files of 4 KiB: the shared ones, then the map's own.
bool makeMap(const std::string& folder, int map, int files)
{
    if (files::makeFolders(folder + "\\shared") || files::makeFolders(folder + "\\own" + std::to_string(map)))
        return false;
    for (int f = 0; f < files; ++f) {
        const std::string bytes(4096, static_cast<char>('a' + (map + f) % 26));
        const std::string path = f < kSharedFiles ? folder + "\\shared\\s" + std::to_string(f) + ".dat"
                                                  : folder + "\\own" + std::to_string(map) + "\\f" + std::to_string(f) + ".dat";
        if (!writeBlock(path, bytes + std::to_string(map))) return false;
    }
    return true;
}

bool quietCopy(const std::string& game, const std::string& folder)
{
    return ui::copyQuietly(game + "\\", {folder + "\\*"});
}

std::vector<record::SwitchMap> setOf(const std::string& work, int first)
{
    std::vector<record::SwitchMap> set;
    for (int m = first; m < first + kMapsPerSet; ++m) {
        const std::string name = "map" + std::to_string(m);
        set.push_back({name, work + "\\library\\" + name});
    }
    return set;
}

// The program's switch: plan, the one look at what it replaces, the steps.
// The plan and the look alone go to `looked`.
bool switchTo(const std::string& game, const std::vector<record::SwitchMap>& set, std::vector<double>* looked)
{
    const Stopwatch clock;
    const record::SwitchPlan plan = record::planSwitch(game, set);
    (void)record::switchConflicts(game, plan);
    looked->push_back(clock.elapsedMs());
    const record::SwitchResult result = record::runSwitch(
        game, plan, [&](const record::SwitchMap& m) { return quietCopy(game, m.folder); }, nullptr);
    return result.end == record::SwitchResult::End::Done;
}

// The same steps one by one, each load asking about loaded maps' files as
// the load command does.
bool oneByOne(const std::string& game, const std::vector<record::SwitchMap>& set)
{
    const std::vector<record::LoadedMap> loaded = record::loadedMaps(game);
    for (auto m = loaded.rbegin(); m != loaded.rend(); ++m)
        if (!record::takeOutMap(game, m->name).complete()) return false;
    for (const record::SwitchMap& m : set) {
        const record::LoadResult result = record::loadMap(
            game, m.folder, m.name, [&] { return quietCopy(game, m.folder); },
            [](const std::vector<record::Overwritten>&) { return true; });
        if (result.outcome != record::LoadOutcome::Copied) return false;
    }
    return true;
}

}  // namespace

int switchBench(const std::string& work, int files, int runs)
{
    OleInitialize(nullptr);
    const std::string game = work + "\\game";
    if (files::makeFolders(game + "\\shared")) return 1;
    for (int f = 0; f < kSharedFiles; ++f)
        if (!writeBlock(game + "\\shared\\s" + std::to_string(f) + ".dat", "the game's own " + std::to_string(f)))
            return 1;
    for (int m = 0; m < 2 * kMapsPerSet; ++m)
        if (!makeMap(work + "\\library\\map" + std::to_string(m), m, files)) return 1;
    const std::vector<record::SwitchMap> sets[2] = {setOf(work, 0), setOf(work, kMapsPerSet)};
    if (!oneByOne(game, sets[0])) return 1;

    // Each run switches there and back, the two ways taking turns in
    // which direction they go.
    std::vector<double> switched, stepped, looked;
    int at = 0;
    for (int run = 0; run < 2 * runs; ++run) {
        const bool useSwitch = (run / 2 + run) % 2 == 0;
        const Stopwatch clock;
        const bool ok = useSwitch ? switchTo(game, sets[1 - at], &looked) : oneByOne(game, sets[1 - at]);
        const double ms = clock.elapsedMs();
        if (!ok) return 1;
        (useSwitch ? switched : stepped).push_back(ms);
        at = 1 - at;
    }
    const double s = median(switched), o = median(stepped);
    std::printf("switch=%.1f one-by-one=%.1f ratio=%.2f runs=%zu plan=%.1f\n", s, o, o > 0 ? s / o : 0,
                switched.size(), median(looked));
    for (std::size_t i = 0; i < switched.size() && i < stepped.size(); ++i)
        std::printf("  run %zu: switch %.1f ms, one by one %.1f ms\n", i + 1, switched[i], stepped[i]);
    OleUninitialize();
    return 0;
}

}  // namespace bench
