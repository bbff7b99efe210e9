/*
 * Keeps the map sets in an INI-like text file. readSets reads the whole file, turns away an
 * oversized one and parses it, and writeSets rebuilds the text and hands it to
 * record::writeFileAtomically. A parsed set list can be written back unchanged, apart from key
 * numbers.
 */
#include "ui/commands/map_sets.h"

#include "common/gbk_path.h"
#include "record/record_file.h"
#include "ui/commands/folder_settings.h"

namespace ui {

namespace {

// Far beyond any list of sets a player keeps; a larger file is not ours.
constexpr std::size_t kLargestSetsFile = 4u << 20;

// Key names are ignored, so a set's map order is the order of its lines. Example:
// "[A]\r\n2=x\r\n1=y" gives A = {x, y}.
std::vector<MapSet> parseSets(const std::string& text)
{
    std::vector<MapSet> sets;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Even "[]" opens a set, one whose name is empty.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sets.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        const std::size_t equals = line.find('=');
        // Lines before the first section, lines without '=' and empty values are dropped.
        if (!sets.empty() && equals != std::string::npos && equals + 1 < line.size())
            sets.back().maps.push_back(line.substr(equals + 1));
    }
    return sets;
}

}  // namespace

std::string setsFilePath()
{
    const std::string folder = settingsFolder();
    return folder.empty() ? std::string() : paths::join(folder, kSetsFileName);
}

SetsRead readSets()
{
    SetsRead read;
    std::string text;
    DWORD error = 0;
    if (!record::readWholeFile(setsFilePath(), &text, &error)) {
        // A missing file or folder leaves error 0 and no sets; a failure that reports 0 still
        // counts as ERROR_READ_FAULT.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) read.error = error ? error : ERROR_READ_FAULT;
        return read;
    }
    if (text.size() > kLargestSetsFile) {
        read.error = ERROR_FILE_TOO_LARGE;
        return read;
    }
    read.sets = parseSets(text);
    return read;
}

DWORD writeSets(const std::vector<MapSet>& sets)
{
    const std::string path = setsFilePath();
    if (path.empty()) return ERROR_PATH_NOT_FOUND;
    std::string text;
    for (const MapSet& set : sets) {
        text += "[" + set.name + "]\r\n";
        // Keys are renumbered from 1 on each write, whatever the file held before.
        for (std::size_t i = 0; i < set.maps.size(); ++i) text += std::to_string(i + 1) + "=" + set.maps[i] + "\r\n";
        text += "\r\n";
    }
    // A read-only file is the player's word that it stays as it is:
    // Windows refuses to replace it, and so does the program everywhere.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return ERROR_ACCESS_DENIED;
    return record::writeFileAtomically(path, text);
}

const MapSet* findSet(const std::vector<MapSet>& sets, const std::string& name)
{
    for (const MapSet& set : sets)
        if (paths::sameName(set.name, name)) return &set;
    return nullptr;
}

}  // namespace ui
