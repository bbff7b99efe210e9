// A small game folder and four maps whose files and folders overlap, with a
// plain model of what the game folder must hold after any sequence of
// loads and take-outs.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "record/install_store.h"
#include "record/load_sequence.h"
#include "support/files.h"

namespace testing_support {

struct WorldMap {
    std::string name;
    std::map<std::string, std::string> items;  // relative path -> bytes or kFolderMark
};

// What a world holds beyond the small one: `bulkFiles` game files under
// "bulk", with a seventh map (庚) that replaces every one of them and adds as
// many again, enough that the record spreads its work over its pool; and
// where the game folder lies (empty: the temporary folder).
struct WorldShape {
    unsigned bulkFiles = 0;
    std::string gameParent;
};

class RecordWorld {
public:
    explicit RecordWorld(const WorldShape& shape = WorldShape());

    const std::string& game() const { return game_.path(); }
    const std::string& library() const { return library_.path(); }
    std::string mapFolder(std::size_t map) const { return library_ / maps_[map].name; }
    const std::vector<WorldMap>& maps() const { return maps_; }
    const std::map<std::string, std::string>& originals() const { return originals_; }

    // The game folder as it must be with these maps loaded, oldest first.
    std::map<std::string, std::string> expected(const std::vector<std::size_t>& loaded) const;
    // The game folder as it is, without the store.
    std::map<std::string, std::string> actual() const;

    // Loads a map as the program does (an earlier load of it taken out
    // first), with `copy` standing in for the shell's copy.
    record::LoadResult loadWith(std::size_t map, const std::function<bool()>& copy) const;

    // Loads a map as the program does, copying with the shell's copy
    // without its questions: how the load ended, or whether it was copied
    // and recorded.
    record::LoadResult loadQuietly(std::size_t map) const;
    bool load(std::size_t map) const;

private:
    TempDir game_;
    TempDir library_{"qmrlib"};
    std::vector<WorldMap> maps_;
    std::map<std::string, std::string> originals_;
};

// The shell's copy of `from` (a pattern) into `to`, answering nothing.
bool quietShellCopy(const std::string& from, const std::string& to);

// Runs the record child (tests/children/record_child.cpp) on the world's
// game folder and one of its maps: op is load, out, all or recover; with
// `killAt`, the child ends at that step as a kill would (exit code 99).
// Its steps are appended to `trace`. The child's exit code.
struct TracedStep;
DWORD runRecordChild(const std::string& op, const RecordWorld& world, std::size_t map, const std::string& trace,
                     const TracedStep* killAt = nullptr);

}  // namespace testing_support
