/*
 * Builds, in temporary folders, a game folder and a library of map folders whose files overlap,
 * and keeps for each a model from relative path to bytes or folder mark. Write times are stamped
 * by minute, so file versions differ in stamp unless built to match. expected layers the loaded
 * maps over the originals, and actual snapshots the real folder for comparison. Loads go through
 * record::loadMap with a copy callback, and runRecordChild passes the same world to a child
 * process.
 */
#include "support/record_world.h"

#include <windows.h>
#include <shellapi.h>

#include "record/install_store.h"
#include "support/crash_child.h"
#include "support/files.h"

namespace testing_support {

namespace {

// Items are written in std::map key order, where a folder key sorts before its contents. Only
// files take a minute, one each from firstMinute: with no bulk files, the originals give
// data\a.txt 1000, data\b.txt 1001 and maps\1.map 1003.
void populate(const std::string& root, const std::map<std::string, std::string>& items, unsigned firstMinute)
{
    unsigned minute = firstMinute;
    for (const auto& item : items) {
        const std::string path = root + "\\" + item.first;
        if (item.second == kFolderMark) {
            makeDir(path);  // the folders above come first in path order
        } else {
            writeTreeFile(root, item.first, item.second);
            setWriteTime(path, minute++);
        }
    }
}

// Adds the folders above every item, as a copy makes them.
std::map<std::string, std::string> withFolders(std::map<std::string, std::string> items)
{
    // Ancestors are marked after the copy, so an entry that is also another entry's folder becomes
    // a folder mark.
    std::map<std::string, std::string> all = items;
    for (const auto& item : items)
        for (const std::string& folder : foldersAbove(item.first)) all[folder] = kFolderMark;
    return all;
}

}  // namespace

RecordWorld::RecordWorld(const WorldShape& shape) : game_("qmrgame", shape.gameParent)
{
    std::map<std::string, std::string> own = {
        {"game.exe", "the game itself"},
        {"data\\a.txt", "original a"},
        {"data\\b.txt", "original b, longer"},
        {"maps\\1.map", "original map one"},
        {"readme.txt", "read me"},
        {"saves", kFolderMark},
    };
    // Large enough that copying one takes a while, so the pool's other
    // threads are still at work when one of them reaches a step.
    const auto bulkBytes = [](const std::string& label, unsigned i) {
        std::string bytes = label + " " + std::to_string(i) + ":";
        // Example: i = 2 gives "game 2:" padded with 'c' to 16386 bytes.
        bytes.resize(16 * 1024 + i, static_cast<char>('a' + i % 26));
        return bytes;
    };
    for (unsigned i = 0; i < shape.bulkFiles; ++i) own["bulk\\f" + std::to_string(i) + ".dat"] = bulkBytes("game", i);
    originals_ = withFolders(own);
    populate(game(), originals_, 1000);

    // Bytes that differ in size between maps, so no two versions of a file
    // share a stamp by chance.
    const auto bytes = [](std::size_t map, const std::string& path) {
        // Example: map 1 and "data\a.txt" give "##map 1: data\a.txt", one '#' more than map 0's
        // version of that path.
        return std::string(map + 1, '#') + "map " + std::to_string(map) + ": " + path;
    };
    const std::vector<std::pair<std::string, std::vector<std::string>>> contents = {
        {"甲", {"data\\a.txt", "data\\new0.txt", "maps\\1.map", "extra\\x.txt", "extra\\deep\\y.txt"}},
        {"乙", {"data\\a.txt", "data\\b.txt", "extra\\x.txt", "extra\\z.txt"}},
        {"淺", {"data\\a.txt", "maps\\1.map", "maps\\2.map", "淺\\c.txt", "empty\\"}},
        {"丁", {"extra\\deep\\y.txt", "readme.txt", "data\\b.txt", "extra\\deep\\more\\"}},
    };
    for (std::size_t m = 0; m < contents.size(); ++m) {
        WorldMap map;
        map.name = contents[m].first;
        std::map<std::string, std::string> items;
        for (const std::string& path : contents[m].second) {
            // A trailing backslash marks an empty folder: "empty\" becomes the key "empty" with
            // kFolderMark.
            if (path.back() == '\\') items[path.substr(0, path.size() - 1)] = kFolderMark;
            else items[path] = bytes(m, path);
        }
        map.items = withFolders(items);
        makeDir(library_ / map.name);
        // Map m stamps from (m + 1) * 100. For 甲, key order gives data\a.txt 100 and maps\1.map
        // 104; those are the times 戊 and 己 reuse below.
        populate(library_ / map.name, map.items, static_cast<unsigned>(m + 1) * 100);
        maps_.push_back(std::move(map));
    }

    // Versions that only their bytes tell apart: 戊 ships 甲's own a.txt,
    // byte for byte and with its time; 己 ships an a.txt of the game's
    // size and time and a 1.map of 甲's size and time, all with other bytes.
    struct Same {
        const char* name;
        const char* path;
        std::string bytes;
        unsigned minute;
    };
    const std::string firstA = maps_[0].items.at("data\\a.txt"), firstMap = maps_[0].items.at("maps\\1.map");
    std::string otherMap = firstMap;
    // Upper-casing keeps the length and changes the bytes: "#map 0: maps\1.map" becomes "#MAP 0:
    // MAPS\1.MAP". "ORIGINAL A" likewise matches "original a" in length.
    for (char& c : otherMap) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const Same same[] = {
        {"戊", "data\\a.txt", firstA, 100},
        {"戊", "data\\e.txt", "map 4: data\\e.txt", 400},
        {"己", "data\\a.txt", "ORIGINAL A", 1000},
        {"己", "maps\\1.map", otherMap, 104},
    };
    for (const Same& s : same) {
        // Entries of one name must be adjacent; a new map starts when the name differs from the
        // last one's, so 戊 becomes index 4 and 己 index 5. Files are written directly rather than
        // through populate, so each keeps its own minute.
        if (maps_.back().name != s.name) {
            WorldMap map;
            map.name = s.name;
            maps_.push_back(std::move(map));
            makeDir(library_ / s.name);
        }
        WorldMap& map = maps_.back();
        map.items[s.path] = s.bytes;
        for (const std::string& folder : foldersAbove(s.path)) map.items[folder] = kFolderMark;
        writeTreeFile(library_ / s.name, s.path, s.bytes);
        setWriteTime((library_ / s.name) + "\\" + s.path, s.minute);
    }

    // 庚 exists only with bulk files, at index 6, stamped from minute 700.
    if (shape.bulkFiles) {
        WorldMap map;
        map.name = "庚";
        std::map<std::string, std::string> items = {{"data\\a.txt", "map 6: data\\a.txt"}};
        for (unsigned i = 0; i < shape.bulkFiles; ++i) {
            items["bulk\\f" + std::to_string(i) + ".dat"] = bulkBytes("map 6", i);
            items["bulk\\new\\n" + std::to_string(i) + ".dat"] = bulkBytes("map 6 adds", i);
        }
        map.items = withFolders(items);
        makeDir(library_ / map.name);
        populate(library_ / map.name, map.items, 700);
        maps_.push_back(std::move(map));
    }
}

std::map<std::string, std::string> RecordWorld::expected(const std::vector<std::size_t>& loaded) const
{
    // Later maps in loaded overwrite earlier ones: expected({0, 1}) holds 乙's data\a.txt and 甲's
    // data\new0.txt.
    std::map<std::string, std::string> tree = originals_;
    for (std::size_t m : loaded)
        for (const auto& item : maps_[m].items) tree[item.first] = item.second;
    return tree;
}

std::map<std::string, std::string> RecordWorld::actual() const { return snapshotTree(game(), record::kStoreName); }

record::LoadResult RecordWorld::loadWith(std::size_t map, const std::function<bool()>& copy) const
{
    return record::loadMap(game(), mapFolder(map), maps_[map].name, copy);
}

record::LoadResult RecordWorld::loadQuietly(std::size_t map) const
{
    // The pattern "folder\*" with target "game\" copies the map's contents to the game folder's
    // top level, not the map folder itself.
    return loadWith(map, [&] { return quietShellCopy(mapFolder(map) + "\\*", game() + "\\"); });
}

// Every outcome other than Copied counts as false.
bool RecordWorld::load(std::size_t map) const { return loadQuietly(map).outcome == record::LoadOutcome::Copied; }

bool quietShellCopy(const std::string& from, const std::string& to)
{
    // The shell takes lists ended by two nulls; the two appended nulls, plus c_str's own
    // terminator, end the single entry.
    const std::string source = from + std::string(2, '\0');
    const std::string target = to + std::string(2, '\0');
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_COPY;
    op.pFrom = source.c_str();
    op.pTo = target.c_str();
    // Suppresses overwrite confirmation, the make-folder question, error dialogs and the progress
    // window.
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI | FOF_SILENT;
    return SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted;
}

DWORD runRecordChild(const std::string& op, const RecordWorld& world, std::size_t map, const std::string& trace,
                     const TracedStep* killAt)
{
    // Arguments: op, game folder, map folder and map name, each quoted, then the trace, and with
    // killAt the step's name and index.
    const std::string child = testProgramFolder() + "\\" + QM_RECORD_CHILD;
    std::string command = quoted(child) + " " + op + " " + quoted(world.game()) + " " +
                          quoted(world.mapFolder(map)) + " " + quoted(world.maps()[map].name) + " " + quoted(trace);
    if (killAt) command += " " + killAt->name + " " + std::to_string(killAt->index);
    return runAndWait(command);
}

}  // namespace testing_support
