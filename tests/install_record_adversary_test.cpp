// The install record against an adversary: random loads, take-outs and
// restores (everything taken out), each with an attack aimed at what the
// command touches: files held open without delete sharing (saved
// originals, records, the map's game files), times changed alone, bytes
// changed within a file's size and time, record writes that fail, a full
// disk (the load's refusal, and the undo of a load whose copy filled it),
// kills of a second process at a step of the operation, kills of the
// recovery that follows such a kill, the player's edits of loaded files
// between loads, files the game writes inside a take-out (after it read
// them, before it puts them back), and files the game writes where a
// killed load's map adds them. Each attack says whether it took effect; the tally is printed per
// kind, and a kind that never took effect fails the case.
//
// The model remembers, for every path, the game's own file, each loaded
// map's version and every file of the player's or the game's that must
// survive. After every step none of those bytes may be lost (each is in
// the game folder, in the store, or in a store set aside), a command that
// says it is done must have left the game folder as the model says, and
// choosing the command again once the adversary lets go must get there.
//
// The seeds are fixed; QM_ADVERSARY_SEED (and QM_ADVERSARY_STEPS) run
// another one for as long as wanted (see README.md). A failure names the
// seed and the step, which replays it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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
    TimeOnly,
    HoldStoreFile,
    HoldGameFile,
    SameStampBytes,
    FailWrite,
    FullDiskRefusal,
    FullDiskUndo,
    Kill,
    KillRecovery,
    Edit,
    EditInside,
    AppearAfterKill,
    Count
};
constexpr unsigned kKinds = static_cast<unsigned>(Attack::Count);

const char* attackName(Attack a)
{
    switch (a) {
    case Attack::TimeOnly:        return "time-only";
    case Attack::HoldStoreFile:   return "hold-store-file";
    case Attack::HoldGameFile:    return "hold-game-file";
    case Attack::SameStampBytes:  return "same-stamp-bytes";
    case Attack::FailWrite:       return "fail-write";
    case Attack::FullDiskRefusal: return "full-disk-refusal";
    case Attack::FullDiskUndo:    return "full-disk-undo";
    case Attack::Kill:            return "kill";
    case Attack::KillRecovery:    return "kill-recovery";
    case Attack::Edit:            return "edit";
    case Attack::EditInside:      return "edit-inside";
    case Attack::AppearAfterKill: return "appear-after-kill";
    case Attack::Count:           break;
    }
    return "?";
}

struct Tally {
    unsigned tried = 0, landed = 0;
};

// What a run of seeds measured.
struct Tallies {
    Tally kinds[kKinds];
    std::map<std::string, Tally> killPoints;  // "<op> <step>"
    unsigned again = 0, editsSaved = 0;
    bool smallDisk = false;
};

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

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What an attack inside an in-process command does at the record's steps:
// holds one of the candidate files open without delete sharing from the
// chosen step on (until the command returns), fails a chosen record
// write, and notes the steps passed.
struct Inside {
    std::mt19937* random = nullptr;
    std::vector<std::string> holdFrom;  // full paths; the pick is made when the step comes
    int countdown = -1;                 // steps to pass before holding, -1: no hold
    HANDLE held = INVALID_HANDLE_VALUE;
    std::string heldPath;
    unsigned failWritesFrom = 0;  // 1-based record write that fails, 0: none
    unsigned writes = 0;
    bool writeFailed = false;
    unsigned undone = 0;
    // Run once when a take-out has read its files and before it puts any
    // back: the game writes one of them then.
    std::function<void()> atChecked;
};
Inside g_inside;

void holdOneFile()
{
    std::vector<std::string> present;
    for (const std::string& f : g_inside.holdFrom)
        if (GetFileAttributesA(f.c_str()) != INVALID_FILE_ATTRIBUTES) present.push_back(f);
    if (present.empty()) return;
    const std::string pick = present[(*g_inside.random)() % present.size()];
    g_inside.held = CreateFileA(pick.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (g_inside.held != INVALID_HANDLE_VALUE) g_inside.heldPath = pick;
}

void onStep(const char* name, unsigned)
{
    if (!std::strcmp(name, "undone")) ++g_inside.undone;
    if (!std::strcmp(name, "checked") && g_inside.atChecked) {
        const std::function<void()> write = std::move(g_inside.atChecked);
        g_inside.atChecked = nullptr;
        write();
    }
    if (g_inside.countdown < 0 || g_inside.held != INVALID_HANDLE_VALUE) return;
    if (g_inside.countdown-- == 0) holdOneFile();
}

DWORD onWrite(const std::string&)
{
    ++g_inside.writes;
    if (!g_inside.failWritesFrom || g_inside.writes != g_inside.failWritesFrom) return 0;
    g_inside.writeFailed = true;
    return ERROR_DISK_FULL;
}

// A disk with no room left, as the load's check reads it (without the
// small disk).
bool noRoom(const std::string&, std::uint64_t* free)
{
    *free = 0;
    return true;
}

// The small disk is smaller than the reserve a load keeps for its records:
// the loads that are no full-disk attack see room enough.
bool plentyOfRoom(const std::string&, std::uint64_t* free)
{
    *free = 1ull << 40;
    return true;
}

// Fills the disk of `path` to its last byte with that file.
void fillDisk(const std::string& path)
{
    win::ScopedHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file.valid()) return;
    const std::string chunk(64 * 1024, 'f');
    for (DWORD size = static_cast<DWORD>(chunk.size()); size; size /= 4) {
        DWORD written = 0;
        while (WriteFile(file.get(), chunk.data(), size, &written, nullptr) && written == size) {
        }
    }
}

// The kill points: every step hook of a load, of a take-out, of a restore
// (everything out) and of a load of a map loaded already (its earlier load
// goes first), each with a running number below `most` (the first one half
// of the time, so that steps passed once are met as often as the others).
// "out-older" takes out a load that an older one hands its files to.
struct KillPoint {
    const char* step;
    unsigned most;
};
struct KillPlan {
    const char* op;  // load, reload, out, out-older, all
    KillPoint at;
};
const KillPlan kKillPlans[] = {
    {"load", {"saving", 1}},      {"load", {"saved", 3}},       {"load", {"flushed", 1}},
    {"load", {"copying", 1}},     {"load", {"half-written", 4}}, {"load", {"copied", 6}},
    {"load", {"looked", 1}},      {"load", {"settled", 1}},     {"reload", {"checked", 1}},
    {"reload", {"marked", 1}},    {"reload", {"put-back", 3}},  {"reload", {"newer-saved", 1}},
    {"reload", {"taken-out", 1}}, {"out", {"checked", 1}},      {"out", {"marked", 1}},
    {"out-older", {"handed", 1}}, {"out", {"put-back", 4}},     {"out", {"newer-saved", 1}},
    {"out", {"taken-out", 1}},    {"all", {"checked", 1}},      {"all", {"marked", 1}},
    {"all", {"put-back", 4}},     {"all", {"newer-saved", 1}},  {"all", {"taken-out", 1}},
};
// A kill, then a kill of the recovery the next owner makes: every step of
// completing a copy and of finishing marked entries. (The recovery's undo
// of a load that filled the disk is the full-disk attack's.)
struct RecoveryPlan {
    const char* op;
    KillPoint first, second;
};
const RecoveryPlan kRecoveryPlans[] = {
    {"load", {"copying", 1}, {"looked", 1}},   {"load", {"half-written", 4}, {"settled", 1}},
    {"out-older", {"marked", 1}, {"handed", 1}}, {"out", {"marked", 1}, {"put-back", 4}},
    {"out", {"put-back", 1}, {"newer-saved", 1}}, {"all", {"marked", 1}, {"taken-out", 1}},
};

TracedStep pick(std::mt19937& random, const KillPoint& p)
{
    return {p.step, random() % 2 ? 0 : static_cast<unsigned>(random() % p.most)};
}

// A file of the player's or the game's at a path that loads write: an edit
// of a loaded file, or a file the game wrote where a killed load's map adds
// one. It is the game folder's own from then on; the loads made before it
// have no claim on its path, the loads made after it save it.
struct PlayersFile {
    std::string bytes;
    unsigned at = 0;  // the model's clock when it was written
};

class Adversary {
public:
    Adversary(unsigned seed, Tallies* tallies)
        : disk_(smallDisk()), world_({0, disk_}), random_(seed), seed_(seed), tallies_(*tallies),
          store_(world_.game() + "\\" + record::kStoreName), loadedAt_(world_.maps().size(), 0)
    {
        tallies_.smallDisk = !disk_.empty();
    }

    void run(unsigned steps)
    {
        record::setStepHook(onStep);
        record::setWriteFault(onWrite);
        if (!disk_.empty()) {
            // The child's loads need the same room as the test's own.
            SetEnvironmentVariableA("QM_RECORD_CHILD_ROOM", "plenty");
            record::setFreeSpaceProbe(plentyOfRoom);
        }
        std::vector<Attack> round;
        for (stepNo_ = 0; stepNo_ < steps && !::testing::Test::HasFatalFailure(); ++stepNo_) {
            // Every kind in turn, in an order of the seed's.
            if (round.empty()) {
                for (unsigned k = 0; k < kKinds; ++k) round.push_back(static_cast<Attack>(k));
                // The kills have tables of points to get through.
                round.insert(round.end(), {Attack::Kill, Attack::Kill, Attack::Kill, Attack::KillRecovery});
                std::shuffle(round.begin(), round.end(), random_);
            }
            const Attack attack = round.back();
            round.pop_back();
            oneStep(attack);
        }
        if (!::testing::Test::HasFatalFailure()) {
            EXPECT_TRUE(takeOutAll()) << where();
            loaded_.clear();
            EXPECT_EQ("", differenceFromModel()) << where();
        }
        record::setFreeSpaceProbe(nullptr);
        SetEnvironmentVariableA("QM_RECORD_CHILD_ROOM", nullptr);
        record::setStepHook(nullptr);
        record::setWriteFault(nullptr);
    }

private:
    std::string where() const
    {
        return "seed " + std::to_string(seed_) + " step " + std::to_string(stepNo_) +
               " (replay: QM_ADVERSARY_SEED=" + std::to_string(seed_) +
               " QM_ADVERSARY_STEPS=" + std::to_string(stepNo_ + 1) + "):" + history_.str();
    }

    bool isLoaded(std::size_t m) const { return std::find(loaded_.begin(), loaded_.end(), m) != loaded_.end(); }

    void addPlayersFile(const std::string& path, const std::string& bytes)
    {
        writeTreeFile(world_.game(), path, bytes);
        players_[path] = {bytes, clock_};
    }

    // The model's game folder: a player's file stands unless a load made
    // after it covers its path.
    std::map<std::string, std::string> expectedNow() const
    {
        auto model = world_.expected(loaded_);
        for (const auto& p : players_) {
            bool covered = false;
            for (std::size_t m : loaded_)
                covered |= loadedAt_[m] > p.second.at && world_.maps()[m].items.count(p.first);
            if (covered) continue;
            model[p.first] = p.second.bytes;
            for (const std::string& folder : foldersAbove(p.first)) model[folder] = kFolderMark;
        }
        return model;
    }

    // The game folder against the model, but for the paths the program
    // said it leaves alone: files a load could not make sure of on the
    // disk, and players' files a take-out could not judge ("not known": a
    // load that could not make sure of its file kept no print of it). The
    // record leaves whatever stands there, and the player's bytes may be
    // in the store under it; lost() still holds them to surviving.
    std::string differenceFromModel() const
    {
        std::map<std::string, std::string> expected = expectedNow(), actual = world_.actual();
        for (const std::string& path : clouded_) {
            expected.erase(path);
            actual.erase(path);
        }
        return describeDifference(expected, actual);
    }

    // Every byte sequence that must survive, by path: the player's (or the
    // game's) latest file at a path, or the game's own file where there is
    // none, and each loaded map's version made after it. What lies under a
    // player's file is the player's to drop ("keep the current files").
    std::vector<std::pair<std::string, std::string>> mustSurvive() const
    {
        std::set<std::string> paths;
        for (const auto& item : world_.originals()) paths.insert(item.first);
        for (std::size_t m : loaded_)
            for (const auto& item : world_.maps()[m].items) paths.insert(item.first);
        for (const auto& p : players_) paths.insert(p.first);
        std::vector<std::pair<std::string, std::string>> survive;
        for (const std::string& path : paths) {
            const auto player = players_.find(path);
            const auto original = world_.originals().find(path);
            if (player != players_.end()) survive.push_back({path, player->second.bytes});
            else if (original != world_.originals().end() && original->second != kFolderMark)
                survive.push_back(*original);
            for (std::size_t m : loaded_) {
                const auto item = world_.maps()[m].items.find(path);
                if (item == world_.maps()[m].items.end() || item->second == kFolderMark) continue;
                if (player == players_.end() || loadedAt_[m] > player->second.at) survive.push_back(*item);
            }
        }
        return survive;
    }

    std::string lost() const
    {
        std::set<std::string> present;
        const auto tree = snapshotTree(world_.game());
        for (const auto& item : tree) present.insert(item.second);
        std::string missing;
        for (const auto& s : mustSurvive())
            if (!present.count(s.second)) missing += " " + s.first + " (\"" + s.second.substr(0, 40) + "\")";
        if (!missing.empty()) {
            // Whether the folder itself could be listed, for the account.
            missing += " [the game folder lists " + std::to_string(tree.size()) + " items, its attributes " +
                       std::to_string(GetFileAttributesA(world_.game().c_str())) + ", error " +
                       std::to_string(GetLastError()) + "]";
        }
        return missing;
    }

    // A take-out's result as the player meets it: a player's file reported
    // changed is kept ("是" to keeping the current files), one not known is
    // the player's to see to; anything else is left over.
    bool asPlayer(const record::CommandResult& result)
    {
        std::ostringstream said;
        said << " [halt " << static_cast<int>(result.halt) << " " << result.fault.path << " " << result.fault.error;
        for (const record::Leftover& l : result.leftovers)
            said << "; left " << l.path << " kind " << static_cast<int>(l.kind) << " error " << l.error;
        said << "]";
        history_ << said.str();
        if (result.halt != record::Halt::None) return false;
        std::vector<record::Leftover> changed;
        bool others = false;
        for (const record::Leftover& l : result.leftovers) {
            const bool ofPlayer = players_.count(l.path) != 0;
            const bool notKnown = l.kind == record::Leftover::Kind::NotKnown;
            if (ofPlayer && notKnown) clouded_.insert(l.path);
            if (ofPlayer && l.kind == record::Leftover::Kind::Changed) changed.push_back(l);
            else others |= !(notKnown && (ofPlayer || clouded_.count(l.path)));
        }
        if (!changed.empty() && !record::keepCurrentFiles(world_.game(), changed).complete()) return false;
        return !others;
    }
    bool takeOut(std::size_t m) { return asPlayer(record::takeOutMap(world_.game(), world_.maps()[m].name)); }

    // A load as the program makes it. Files it could not make sure of on
    // the disk (one held open, say) it names, and says that a take-out
    // will leave them alone: the model takes its word.
    bool load(std::size_t m)
    {
        const record::LoadResult result = world_.loadQuietly(m);
        for (const std::string& path : result.unsure) clouded_.insert(path);
        return result.outcome == record::LoadOutcome::Copied;
    }
    bool takeOutAll() { return asPlayer(record::takeOutAll(world_.game())); }

    // The game folder's files outside the store, by full path.
    std::vector<std::string> gameFiles() const
    {
        std::vector<std::string> files;
        listFiles(world_.game(), &files);
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [&](const std::string& f) { return f.compare(0, store_.size(), store_) == 0; }),
                    files.end());
        return files;
    }

    // Files of the model's game folder that a loaded map wrote and that
    // still hold its bytes, by relative path; of one map, or of all.
    std::vector<std::string> mapsFilesInPlace(const std::vector<std::size_t>& maps) const
    {
        const auto model = expectedNow();
        std::vector<std::string> files;
        for (std::size_t m : maps)
            for (const auto& item : world_.maps()[m].items)
                if (item.second != kFolderMark && !players_.count(item.first) && model.at(item.first) == item.second &&
                    readFile(world_.game() + "\\" + item.first) == item.second)
                    files.push_back(item.first);
        return files;
    }

    std::size_t anyMap() { return random_() % world_.maps().size(); }

    bool shareAFile(std::size_t a, std::size_t b) const
    {
        for (const auto& item : world_.maps()[a].items)
            if (item.second != kFolderMark && world_.maps()[b].items.count(item.first)) return true;
        return false;
    }

    // A load made before the attack, unattacked, for an attack that needs
    // loaded maps.
    void loadFirst(std::size_t m)
    {
        history_ << " [load " << m << " first]";
        ASSERT_TRUE(load(m)) << where();
        loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), m), loaded_.end());
        loaded_.push_back(m);
        loadedAt_[m] = ++clock_;
    }

    // The map a kill plan's operation aims at, with the loads it needs
    // made first: a map not loaded for a load, the newest load for a
    // take-out (it puts files back), and for "out-older" a load that a newer
    // one shares a file with (it hands that file on).
    std::size_t aimAt(const std::string& plan)
    {
        if (plan == "load") {
            std::vector<std::size_t> free;
            for (std::size_t m = 0; m < world_.maps().size(); ++m)
                if (!isLoaded(m)) free.push_back(m);
            return free.empty() ? anyMap() : free[random_() % free.size()];
        }
        if (loaded_.empty()) loadFirst(anyMap());
        if (plan != "out-older" || ::testing::Test::HasFatalFailure()) return loaded_.back();
        for (std::size_t i = 0; i < loaded_.size(); ++i)
            for (std::size_t j = i + 1; j < loaded_.size(); ++j)
                if (shareAFile(loaded_[i], loaded_[j])) return loaded_[i];
        const std::size_t older = loaded_.back();
        for (std::size_t n = 0; n < world_.maps().size(); ++n)
            if (n != older && shareAFile(older, n)) {
                loadFirst(n);
                break;
            }
        return older;
    }

    // The next of a table's entries, each in turn in an order of the seed's.
    std::size_t nextOf(std::vector<std::size_t>& queue, std::size_t count)
    {
        if (queue.empty()) {
            for (std::size_t i = 0; i < count; ++i) queue.push_back(i);
            std::shuffle(queue.begin(), queue.end(), random_);
        }
        const std::size_t next = queue.back();
        queue.pop_back();
        return next;
    }
    // Take-outs pick a loaded map most of the time.
    std::size_t mapToTakeOut()
    {
        if (!loaded_.empty() && random_() % 8) return loaded_[random_() % loaded_.size()];
        return anyMap();
    }

    void note(Attack attack, bool landed)
    {
        Tally& t = tallies_.kinds[static_cast<unsigned>(attack)];
        ++t.tried;
        t.landed += landed ? 1 : 0;
        history_ << (landed ? "" : "(missed)");
    }

    // Runs the operation in a process of its own, killed at `at`: true when
    // the kill landed, false when the operation ended first (complete set).
    // Counted under `point` unless it is empty.
    bool killed(const std::string& op, std::size_t map, const TracedStep& at, bool* complete,
                const std::string& point)
    {
        const DWORD code = runRecordChild(op, world_, map, scratch_ / "trace.txt", &at);
        EXPECT_TRUE(code == 0 || code == 1 || code == 3 || code == 5 || code == 99) << code << " " << where();
        if (!point.empty()) {
            Tally& t = tallies_.killPoints[point];
            ++t.tried;
            t.landed += code == 99 ? 1 : 0;
        }
        history_ << "@" << at.name << at.index;
        *complete = code == 0;
        return code == 99;
    }

    // A load whose copy fills the small disk: the map's first files arrive
    // whole, then the disk has no byte left, the rest fail, and no record
    // can be written. The take-out chosen then must undo it without a
    // record write first, so that the disk has room again.
    bool loadFillingTheDisk(std::size_t map)
    {
        const std::string filler = disk_ + "\\qm-adversary-filler-" + std::to_string(GetCurrentProcessId());
        const std::string source = world_.mapFolder(map);
        const record::LoadResult result = world_.loadWith(map, [&] {
            std::vector<std::string> files;
            for (const auto& item : world_.maps()[map].items) {
                if (item.second == kFolderMark) makeDir(world_.game() + "\\" + item.first);
                else files.push_back(item.first);
            }
            for (std::size_t i = 0; i < files.size(); ++i) {
                if (i == (files.size() + 1) / 2) fillDisk(filler);
                CopyFileA((source + "\\" + files[i]).c_str(), (world_.game() + "\\" + files[i]).c_str(), FALSE);
            }
            return false;
        });
        history_ << " [load outcome " << static_cast<int>(result.outcome) << ", " << result.notArrived
                 << " not arrived]";
        g_inside.undone = 0;
        const bool out = takeOut(map);
        const bool undone = g_inside.undone != 0;
        DeleteFileA(filler.c_str());
        EXPECT_NE(record::LoadOutcome::Copied, result.outcome) << where();
        EXPECT_TRUE(out) << "a take-out on the full disk, " << where();
        return undone && result.outcome == record::LoadOutcome::Unrecorded;
    }

    void oneStep(Attack attack);

    std::string disk_;
    RecordWorld world_;
    TempDir scratch_{"qmadv"};
    std::mt19937 random_;
    unsigned seed_;
    Tallies& tallies_;
    std::string store_;
    std::vector<std::size_t> loaded_;  // oldest first
    std::vector<unsigned> loadedAt_;
    std::map<std::string, PlayersFile> players_;
    std::set<std::string> clouded_;  // paths the program said it leaves alone (differenceFromModel)
    unsigned clock_ = 0;
    unsigned stepNo_ = 0;
    std::ostringstream history_;
    std::vector<std::size_t> kills_, recoveries_;  // the plans still to come in this turn
};

void Adversary::oneStep(Attack attack)
{
    // The operation the attack aims at.
    std::string op;
    const KillPlan* killPlan = nullptr;
    const RecoveryPlan* recoveryPlan = nullptr;
    std::string aim;
    switch (attack) {
    case Attack::FullDiskRefusal:
    case Attack::FullDiskUndo:
    case Attack::AppearAfterKill: op = "load"; break;
    case Attack::SameStampBytes: aim = random_() % 4 ? "out" : "all"; break;
    case Attack::Edit:
        // The player edits what a load wrote.
        if (loaded_.empty()) loadFirst(anyMap());
        if (::testing::Test::HasFatalFailure()) return;
        op = loaded_.empty() || random_() % 2 ? "load" : "out";
        break;
    case Attack::EditInside:
        if (loaded_.empty()) loadFirst(anyMap());
        if (::testing::Test::HasFatalFailure()) return;
        op = random_() % 4 ? "out" : "all";
        break;
    case Attack::Kill:
        killPlan = &kKillPlans[nextOf(kills_, sizeof kKillPlans / sizeof kKillPlans[0])];
        aim = killPlan->op;
        break;
    case Attack::KillRecovery:
        recoveryPlan = &kRecoveryPlans[nextOf(recoveries_, sizeof kRecoveryPlans / sizeof kRecoveryPlans[0])];
        aim = recoveryPlan->op;
        break;
    default: {
        const unsigned roll = random_() % 10;
        op = loaded_.empty() || roll < 5 ? "load" : roll < 9 ? "out" : "all";
    }
    }
    history_ << "\n  " << stepNo_ << ":";
    std::size_t map = 0;
    if (!aim.empty()) {
        map = aimAt(aim);
        if (::testing::Test::HasFatalFailure()) return;
        op = aim == "reload" ? "load" : aim == "out-older" ? "out" : aim;
    } else {
        map = op == "load" ? anyMap() : mapToTakeOut();
    }
    const bool loading = op == "load";
    // The full disk's undo needs a map with files enough to make room.
    if (attack == Attack::FullDiskUndo) map = random_() % 4;
    history_ << " " << op << " " << map << "/" << attackName(attack);

    // Attacks before the command.
    std::string sameStampFile, sameStampBytes;
    bool landed = false;
    if (attack == Attack::TimeOnly) {
        // A new time alone: a move through an archive, a tool that resets
        // times. Nothing may count as changed for it. A file a loaded map
        // wrote when there is one.
        std::vector<std::string> files;
        for (const std::string& f : mapsFilesInPlace(loaded_)) files.push_back(world_.game() + "\\" + f);
        if (files.empty()) files = gameFiles();
        if (!files.empty()) {
            win::ScopedHandle file(CreateFileA(files[random_() % files.size()].c_str(), FILE_WRITE_ATTRIBUTES,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
            FILETIME t = {random_(), 0x01d00000u + random_() % 0x1000};
            landed = file.valid() && SetFileTime(file.get(), nullptr, nullptr, &t);
        }
    } else if (attack == Attack::SameStampBytes && !loading) {
        // A file of a map the command takes out, changed within its size
        // and time: it must be reported as changed and left, never replaced.
        const std::vector<std::size_t> targets = op == "all" ? loaded_ : std::vector<std::size_t>{map};
        std::vector<std::string> files;
        for (std::size_t m : targets)
            if (isLoaded(m))
                for (const std::string& f : mapsFilesInPlace({m}))
                    if (!clouded_.count(f)) files.push_back(f);  // left alone already, as the load said
        if (!files.empty()) {
            sameStampFile = world_.game() + "\\" + files[random_() % files.size()];
            WIN32_FILE_ATTRIBUTE_DATA before;
            GetFileAttributesExA(sameStampFile.c_str(), GetFileExInfoStandard, &before);
            sameStampBytes = readFile(sameStampFile);
            sameStampBytes[0] ^= 0x01;
            writeFile(sameStampFile, sameStampBytes);
            win::ScopedHandle file(
                CreateFileA(sameStampFile.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            landed = SetFileTime(file.get(), nullptr, nullptr, &before.ftLastWriteTime) &&
                     readFile(sameStampFile) == sameStampBytes;
        }
    } else if (attack == Attack::Edit) {
        // The player edits a file that a loaded map wrote.
        const std::vector<std::string> files = mapsFilesInPlace(loaded_);
        if (!files.empty()) {
            const std::string path = files[random_() % files.size()];
            addPlayersFile(path, "the player's edit of " + path + " at step " + std::to_string(stepNo_));
            landed = true;
        }
    } else if (attack == Attack::EditInside && !loading) {
        // The game writes a file of a map the command takes out after the
        // command has read it and before it puts it back: the new bytes
        // are the game's, and stay.
        std::vector<std::string> files =
            mapsFilesInPlace(op == "all" ? loaded_ : isLoaded(map) ? std::vector<std::size_t>{map}
                                                                   : std::vector<std::size_t>{});
        // Mostly a file the map replaced: a file the game writes where a
        // map adds one stays the game's for good, and the appearing files
        // need such places free.
        std::vector<std::string> replaced;
        for (const std::string& f : files)
            if (world_.originals().count(f)) replaced.push_back(f);
        if (!replaced.empty() && random_() % 4) files = replaced;
        if (!files.empty()) {
            const std::string path = files[random_() % files.size()];
            g_inside.atChecked = [this, path, &landed] {
                addPlayersFile(path, "the game wrote " + path + " during a take-out at step " + std::to_string(stepNo_));
                landed = true;
            };
        }
    }
    // The edits in place that this load saves as its originals.
    unsigned editsToSave = 0;
    for (const auto& p : players_)
        editsToSave += loading && world_.maps()[map].items.count(p.first) &&
                       readFile(world_.game() + "\\" + p.first) == p.second.bytes;

    // Attacks inside the command.
    g_inside.random = &random_;
    if (attack == Attack::HoldStoreFile || attack == Attack::HoldGameFile) {
        std::vector<std::string> files;
        if (attack == Attack::HoldStoreFile) {
            // Records and saved files, not the lock, which the command holds.
            listFiles(store_, &files);
            files.erase(std::remove_if(files.begin(), files.end(), [](const std::string& f) { return endsWith(f, "锁"); }),
                        files.end());
        } else {
            // The files this command writes or puts back.
            const std::vector<std::size_t> touched = op == "all" ? loaded_ : std::vector<std::size_t>{map};
            for (std::size_t m : touched)
                for (const auto& item : world_.maps()[m].items)
                    if (item.second != kFolderMark) files.push_back(world_.game() + "\\" + item.first);
        }
        g_inside.holdFrom = files;
        // A third of them before the command, the others from a step on.
        g_inside.countdown = static_cast<int>(random_() % 3);
        if (g_inside.countdown == 0) holdOneFile();
        else --g_inside.countdown;
    } else if (attack == Attack::FailWrite) {
        g_inside.failWritesFrom = 1 + random_() % 3;
    } else if (attack == Attack::FullDiskRefusal) {
        // The small disk answers for itself: it lacks the reserve any load
        // keeps for its records.
        record::setFreeSpaceProbe(disk_.empty() ? noRoom : nullptr);
    }

    bool complete = false;
    if (attack == Attack::Kill) {
        const TracedStep at = pick(random_, killPlan->at);
        landed = killed(op, map, at, &complete, std::string(killPlan->op) + " " + at.name);
    } else if (attack == Attack::KillRecovery) {
        bool recovered = false;
        if (killed(op, map, pick(random_, recoveryPlan->first), &complete, std::string())) {
            const TracedStep second = pick(random_, recoveryPlan->second);
            landed = killed("recover", map, second, &recovered,
                            std::string("recover ") + second.name + " (after " + recoveryPlan->op + " " +
                                recoveryPlan->first.step + ")");
        }
        complete = false;
    } else if (attack == Attack::AppearAfterKill) {
        const TracedStep at = {random_() % 2 ? "copied" : "half-written", static_cast<unsigned>(random_() % 3)};
        if (killed(op, map, at, &complete, std::string())) {
            // Before anything settles the killed load, the game writes a
            // file where the map adds one and the copy has not written yet.
            std::vector<std::size_t> others = loaded_;
            others.erase(std::remove(others.begin(), others.end(), map), others.end());
            const auto model = world_.expected(others);
            std::vector<std::string> adds;
            for (const auto& item : world_.maps()[map].items)
                if (item.second != kFolderMark && !model.count(item.first) && !players_.count(item.first) &&
                    !exists(world_.game() + "\\" + item.first))
                    adds.push_back(item.first);
            if (!adds.empty()) {
                const std::string path = adds[random_() % adds.size()];
                addPlayersFile(path, "the game wrote " + path + " at step " + std::to_string(stepNo_));
                landed = true;
            }
        }
    } else if (attack == Attack::FullDiskUndo && !disk_.empty()) {
        landed = loadFillingTheDisk(map);
        complete = false;
    } else if (attack == Attack::FullDiskRefusal) {
        const record::LoadResult result = world_.loadQuietly(map);
        complete = result.outcome == record::LoadOutcome::Copied;
        landed = result.outcome == record::LoadOutcome::Refused && result.refusal.why == record::LoadRefusal::Why::NoSpace;
    } else if (loading) {
        complete = load(map);
    } else if (op == "out") {
        complete = takeOut(map);
    } else {
        complete = takeOutAll();
    }
    if (attack == Attack::HoldStoreFile || attack == Attack::HoldGameFile) landed = !g_inside.heldPath.empty();
    if (attack == Attack::FailWrite) landed = g_inside.writeFailed;
    if (attack != Attack::FullDiskUndo || !disk_.empty()) note(attack, landed);
    tallies_.editsSaved += complete ? editsToSave : 0;
    const std::string heldPath = g_inside.heldPath;
    if (g_inside.held != INVALID_HANDLE_VALUE) CloseHandle(g_inside.held);
    g_inside = Inside();
    record::setFreeSpaceProbe(disk_.empty() ? nullptr : plentyOfRoom);

    // The model after a command that says it is done; one that did not
    // finish is taken out again below, so its map counts as not loaded.
    if (loading) {
        loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), map), loaded_.end());
        if (complete) {
            loaded_.push_back(map);
            loadedAt_[map] = ++clock_;
        }
    } else if (op == "out") {
        loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), map), loaded_.end());
    } else {
        loaded_.clear();
    }
    if (!sameStampFile.empty()) {
        // Left as the player changed it, whatever the command said; then
        // the player puts the loaded bytes back.
        EXPECT_EQ(sameStampBytes, readFile(sameStampFile)) << where();
        EXPECT_FALSE(complete) << "a changed file is no success, " << where();
        sameStampBytes[0] ^= 0x01;
        writeFile(sameStampFile, sameStampBytes);
    }
    ASSERT_EQ("", lost()) << "lost after the command, " << where() << " held " << heldPath;
    if (complete) {
        ASSERT_EQ("", differenceFromModel())
            << "done, but not as the model says, " << where() << " held " << heldPath;
    }

    // The player chooses the command again once nothing interferes.
    if (!complete) {
        history_ << " (again)";
        ++tallies_.again;
        const bool done = op == "all" ? takeOutAll() : takeOut(map);
        EXPECT_TRUE(done) << "chosen again, " << where();
    }
    ASSERT_EQ("", differenceFromModel()) << where() << " held " << heldPath;
    ASSERT_EQ("", lost()) << where();
}

unsigned fromEnvironment(const char* name, unsigned otherwise)
{
    const char* value = std::getenv(name);
    return value && *value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : otherwise;
}

// Runs the seeds, prints what the attacks did, and fails for a kind of
// attack that never took effect.
void runSeeds(std::initializer_list<unsigned> seeds, unsigned steps)
{
    Tallies tallies;
    for (unsigned seed : seeds) {
        Adversary(seed, &tallies).run(steps);
        if (::testing::Test::HasFatalFailure()) return;
    }
    std::printf("%-20s %7s %12s\n", "attack", "tried", "took effect");
    for (unsigned k = 0; k < kKinds; ++k)
        std::printf("%-20s %7u %12u\n", attackName(static_cast<Attack>(k)), tallies.kinds[k].tried,
                    tallies.kinds[k].landed);
    std::printf("kill point                                 tried  landed\n");
    for (const auto& p : tallies.killPoints)
        std::printf("%-42s %6u %7u\n", p.first.c_str(), p.second.tried, p.second.landed);
    std::printf("commands chosen again %u; edits saved by a later load %u%s\n", tallies.again, tallies.editsSaved,
                tallies.smallDisk ? "" : "; no small disk: the full disk's undo is not attacked");
    for (unsigned k = 0; k < kKinds; ++k) {
        const Attack a = static_cast<Attack>(k);
        if (a == Attack::FullDiskUndo && !tallies.smallDisk) continue;
        EXPECT_LT(0u, tallies.kinds[k].landed) << attackName(a) << " never took effect";
    }
    EXPECT_LT(0u, tallies.editsSaved) << "no edit was ever saved by a later load";
    // A short run (a replay) gets through only part of the tables.
    if (steps < 100) return;
    for (const auto& p : tallies.killPoints) EXPECT_LT(0u, p.second.landed) << "no kill landed at " << p.first;
    for (const KillPlan& p : kKillPlans)
        EXPECT_TRUE(tallies.killPoints.count(std::string(p.op) + " " + p.at.step)) << "never killed: " << p.op << " " << p.at.step;
    for (const RecoveryPlan& p : kRecoveryPlans) {
        const std::string point = std::string("recover ") + p.second.step + " (after " + p.op + " " + p.first.step + ")";
        EXPECT_TRUE(tallies.killPoints.count(point)) << "never killed: " << point;
    }
}

}  // namespace

TEST(InstallRecordAdversary, SeedsElevenAndTwelve) { runSeeds({11u, 12u}, 100); }

TEST(InstallRecordAdversary, SeedsThirteenAndFourteen) { runSeeds({13u, 14u}, 100); }

// A seed and a length of one's own: QM_ADVERSARY_SEED=n [QM_ADVERSARY_STEPS=m].
TEST(InstallRecordAdversary, SeedFromTheEnvironment)
{
    const unsigned seed = fromEnvironment("QM_ADVERSARY_SEED", 0);
    if (!seed) GTEST_SKIP() << "QM_ADVERSARY_SEED is not set";
    runSeeds({seed}, fromEnvironment("QM_ADVERSARY_STEPS", 30));
}
