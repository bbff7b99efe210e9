// The player's sets of maps (方案): named lists of maps, each in load
// order, kept in a small file of their own beside the settings file
// (folder_settings.h says where that is), never in the settings file
// itself. One section per set, its maps as numbered keys in order.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ui {

constexpr char kSetsFileName[] = "DTsets.ini";

struct MapSet {
    std::string name;
    std::vector<std::string> maps;
};

struct SetsRead {
    std::vector<MapSet> sets;
    DWORD error = 0;  // the file is there but could not be read
};

// The sets file's path; empty while no settings folder is known.
std::string setsFilePath();

// A missing file holds no sets.
SetsRead readSets();

// Writes every set, replacing the file only once the new one is whole on
// the disk, as a record is written (record_file.h). 0, or the system's
// error with the old file as it was.
DWORD writeSets(const std::vector<MapSet>& sets);

// The set of that name (letters in either case), or null.
const MapSet* findSet(const std::vector<MapSet>& sets, const std::string& name);

}  // namespace ui
