// Loading a map with its install record and taking it out again, against
// the same work without the record: the shell's copy alone, and a plain
// loop that puts the saved files back.
#include "benches.h"

#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/scoped_win.h"
#include "open_counter.h"
#include "record/file_compare.h"
#include "record/install_store.h"
#include "record/load_sequence.h"
#include "record/print.h"
#include "record/store.h"
#include "record/test_seams.h"
#include "replace_answerer.h"
#include "stopwatch.h"
#include "ui/commands/shell_ops.h"

namespace bench {

namespace {

// Where the record's time goes: the record reports each step it reaches,
// and a run of the same step (one per file) counts as one phase. The file
// calls and the bytes hashed are taken at its end too.
struct Phase {
    const char* step;
    double end;
    unsigned count;
    FileCalls calls;
    std::uint64_t hashed;
};

const Stopwatch* g_phaseClock = nullptr;
std::vector<Phase> g_phases;

void onStep(const char* step, unsigned)
{
    const double now = g_phaseClock->elapsedMs();
    if (!g_phases.empty() && std::strcmp(g_phases.back().step, step) == 0) {
        g_phases.back().end = now;
        ++g_phases.back().count;
        g_phases.back().calls = fileCalls();
        g_phases.back().hashed = record::bytesHashed();
    } else {
        g_phases.push_back({step, now, 1, fileCalls(), record::bytesHashed()});
    }
}

// What was counted from the end of step `from` to the end of step `to`
// of the last timed call; nothing when either was not reached.
bool between(const char* from, const char* to, FileCalls* calls, std::uint64_t* hashed)
{
    const Phase* start = nullptr;
    for (const Phase& p : g_phases) {
        if (!std::strcmp(p.step, from)) start = &p;
        if (start && !std::strcmp(p.step, to)) {
            *calls = p.calls - start->calls;
            *hashed = p.hashed - start->hashed;
            return true;
        }
    }
    return false;
}

// The counts of one stretch of the record's work as result fields.
std::string callFields(const char* prefix, const FileCalls& c, std::uint64_t hashed)
{
    char line[320];
    std::snprintf(line, sizeof(line), " %screatefile=%llu %ssystem-opens=%llu %slookups=%llu %srenames=%llu"
                  " %sdeletes=%llu %shashed=%llu",
                  prefix, static_cast<unsigned long long>(c.createFile), prefix,
                  static_cast<unsigned long long>(c.systemOpens), prefix, static_cast<unsigned long long>(c.lookUps),
                  prefix, static_cast<unsigned long long>(c.renames), prefix,
                  static_cast<unsigned long long>(c.deletes), prefix, static_cast<unsigned long long>(hashed));
    return line;
}

// What the work up to each step is, in the record's code.
const char* phaseName(const char* step)
{
    static const struct { const char* step; const char* name; } names[] = {
        {"saving", "lock, walk, look-ups, record"},
        {"saved", "originals saved and flushed"},
        {"copying", "record"},
        {"copied", "the shell's copy"},
        {"looked", "look-ups, byte comparisons, prints, flushes"},
        {"settled", "record"},
        {"checked", "saved files checked"},
        {"marked", "read, mark, record"},
        {"newer-saved", "hand-overs"},
        {"put-back", "files put back"},
        {"taken-out", "folders, record"},
    };
    for (const auto& n : names)
        if (!std::strcmp(n.step, step)) return n.name;
    return step;
}

// Times one call of the record and describes its phases on one line.
template <typename Call>
double timeRecordCall(const char* what, std::string* description, Call call)
{
    g_phases.clear();
    const FileCalls callsBefore = fileCalls();
    const Stopwatch clock;
    g_phaseClock = &clock;
    record::setStepHook(onStep);
    call();
    const double total = clock.elapsedMs();
    record::setStepHook(nullptr);

    char line[256];
    std::snprintf(line, sizeof(line), "  %s %.1f ms =", what, total);
    *description += line;
    double start = 0;
    FileCalls before = callsBefore;
    for (const Phase& p : g_phases) {
        const unsigned long long opens = (p.calls - before).createFile;
        if (p.count > 1)
            std::snprintf(line, sizeof(line), " %s (%u) %.1f [%llu opens] +", phaseName(p.step), p.count,
                          p.end - start, opens);
        else
            std::snprintf(line, sizeof(line), " %s %.1f [%llu opens] +", phaseName(p.step), p.end - start, opens);
        *description += line;
        start = p.end;
        before = p.calls;
    }
    std::snprintf(line, sizeof(line), " rest %.1f\n", total - start);
    *description += line;
    return total;
}

struct MapFiles {
    std::vector<std::string> files;    // relative paths
    std::vector<std::string> folders;  // relative paths, parents first
};

void listMap(const std::string& folder, const std::string& relative, MapFiles* out)
{
    WIN32_FIND_DATAA fd;
    win::ScopedFind find(FindFirstFileA((folder + "\\*").c_str(), &fd));
    if (!find.valid()) return;
    do {
        if (lstrcmpA(fd.cFileName, ".") == 0 || lstrcmpA(fd.cFileName, "..") == 0) continue;
        const std::string path = relative.empty() ? std::string(fd.cFileName) : relative + "\\" + fd.cFileName;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out->folders.push_back(path);
            listMap(folder + "\\" + fd.cFileName, path, out);
        } else {
            out->files.push_back(path);
        }
    } while (FindNextFileA(find.get(), &fd));
}

}  // namespace

int loadBench(const std::string& map, const std::string& game, const std::string& mapName)
{
    OleInitialize(nullptr);
    ReplaceAnswerer answerer;
    std::string phases;
    bool copied = false;
    double copy = 0;
    record::LoadResult result;

    // The whole load as the program runs it: the lock, a reload's take-out
    // of the earlier load (there is none here), the record, the copy and
    // the record again.
    countFileCalls();
    const std::uint64_t readsBefore = record::filesReadForContent();
    const std::uint64_t hashedBefore = record::bytesHashed();
    const double total = timeRecordCall("loadMap", &phases, [&] {
        result = record::loadMap(game, map, mapName, [&] {
            const Stopwatch copyClock;
            copied = ui::copyWithShellProgress(game + "\\", {map + "\\*"});
            copy = copyClock.elapsedMs();
            record::step("copied");
            return copied;
        });
    });
    const std::uint64_t reads = record::filesReadForContent() - readsBefore;
    const std::uint64_t hashed = record::bytesHashed() - hashedBefore;
    // The settle: from the end of the shell's copy to the settled record.
    FileCalls settle;
    std::uint64_t settleHashed = 0;
    const bool settleCounted = between("copied", "settled", &settle, &settleHashed);
    const int questions = answerer.stop();
    OleUninitialize();
    if (result.outcome == record::LoadOutcome::Refused) {
        std::fprintf(stderr, "qmbench: the load was refused (%d, %s, error %lu)\n",
                     static_cast<int>(result.refusal.why), result.refusal.path.c_str(), result.refusal.error);
        return 1;
    }
    if (!copied || answerer.others() || result.outcome != record::LoadOutcome::Copied) {
        std::fprintf(stderr, "qmbench: the shell's copy reported a failure (%d other dialogs)\n",
                     answerer.others());
        return 1;
    }
    std::printf("total=%.1f copy=%.1f record=%.1f read-for-bytes=%llu questions=%d hashed=%llu%s\n", total, copy,
                total - copy, static_cast<unsigned long long>(reads), questions,
                static_cast<unsigned long long>(hashed),
                settleCounted && countFileCalls() ? callFields("settle-", settle, settleHashed).c_str() : "");
    std::fputs(phases.c_str(), stdout);
    return 0;
}

int takeOutBench(const std::string& game, const std::string& mapName)
{
    record::CommandResult result;
    std::string phases;
    countFileCalls();
    const std::uint64_t readsBefore = record::filesReadForContent();
    const std::uint64_t hashedBefore = record::bytesHashed();
    const FileCalls callsBefore = fileCalls();
    const double total =
        timeRecordCall("takeOutMap", &phases, [&] { result = record::takeOutMap(game, mapName); });
    const FileCalls calls = fileCalls() - callsBefore;
    const std::uint64_t hashed = record::bytesHashed() - hashedBefore;
    const std::uint64_t reads = record::filesReadForContent() - readsBefore;
    if (!result.complete()) {
        std::fprintf(stderr, "qmbench: the take-out stopped (%d) or left %u files, the first %s (error %lu)\n",
                     static_cast<int>(result.halt), static_cast<unsigned>(result.leftovers.size()),
                     result.leftovers.empty() ? "" : result.leftovers[0].path.c_str(),
                     result.leftovers.empty() ? 0ul : result.leftovers[0].error);
        return 1;
    }
    std::printf("total=%.1f read-for-bytes=%llu%s\n", total, static_cast<unsigned long long>(reads),
                countFileCalls() ? callFields("", calls, hashed).c_str() : "");
    std::fputs(phases.c_str(), stdout);
    return 0;
}

int rawTakeOutBench(const std::string& game, const std::string& map, const std::string& saved)
{
    // The lists are made before the clock starts: only the file work counts.
    MapFiles items;
    listMap(map, std::string(), &items);
    std::vector<std::string> copyBack, remove;
    for (const std::string& file : items.files) {
        if (!saved.empty() && GetFileAttributesA((saved + "\\" + file).c_str()) != INVALID_FILE_ATTRIBUTES)
            copyBack.push_back(file);
        else
            remove.push_back(file);
    }
    // Only a game folder that had none of the map's folders loses them.
    std::vector<std::string> folders;
    if (saved.empty()) folders.assign(items.folders.rbegin(), items.folders.rend());

    const Stopwatch clock;
    bool ok = true;
    for (const std::string& file : copyBack)
        ok = CopyFileA((saved + "\\" + file).c_str(), (game + "\\" + file).c_str(), FALSE) && ok;
    for (const std::string& file : remove) ok = DeleteFileA((game + "\\" + file).c_str()) && ok;
    for (const std::string& folder : folders) ok = RemoveDirectoryA((game + "\\" + folder).c_str()) && ok;
    const double total = clock.elapsedMs();
    if (!ok) {
        std::fprintf(stderr, "qmbench: the plain take-out failed\n");
        return 1;
    }
    std::printf("total=%.1f copied=%u deleted=%u folders=%u\n", total, static_cast<unsigned>(copyBack.size()),
                static_cast<unsigned>(remove.size()), static_cast<unsigned>(folders.size()));
    return 0;
}

}  // namespace bench
