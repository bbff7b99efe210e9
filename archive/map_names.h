// Names for a map made from an archive. The caller chooses the final name
// (the window asks the player when a name is taken); these give it what it
// needs to choose.
#pragma once

#include <string>
#include <vector>

namespace archive {

// True when `name` can be a map's folder name: one part that Windows holds
// as it is (see entry_name.h), not the name of a work folder.
bool isValidMapName(const std::string& name);

// `name` itself when nothing in `library` has that name, else the first
// free "name (2)", "name (3)", ... A name that already ends in " (N)"
// counts on from its base, so "地图 (2)" gives "地图 (3)", not
// "地图 (2) (2)". Files count as taken too: a folder cannot share a file's
// name. Empty when no number up to 9999 is free.
// Names in `reserved` (the maps a drop is about to add) count as taken
// too, letters in either case.
std::string nextFreeMapName(const std::string& library, const std::string& name,
                            const std::vector<std::string>& reserved = {});

// True for a file name ending in ".zip" (any case) with a name before it.
bool isArchiveName(const std::string& name);

// True for a file name with the ending of another common kind of archive
// (.rar, .7z, .tar, .gz, ...), which only an archiver can unpack.
bool isOtherArchiveName(const std::string& name);

// The map name an archive suggests: its file name without the folder and
// without ".zip" (any case). Not checked with isValidMapName.
std::string mapNameFromArchivePath(const std::string& zipPath);

}  // namespace archive
