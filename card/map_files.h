// Which files at the top of a map folder speak for the map on its card:
// a description file and a picture. Only the folder's own top level is
// looked at; nothing below it is listed.
#pragma once

#include <string>
#include <vector>

namespace card {

// Names of files (not folders) directly in the map folder; empty ones when
// the map has none.
struct MapFiles {
    std::string description;
    std::string picture;
};

// "说明.txt", else "readme.txt", else the only ".txt" there; "预览", then
// "preview", then "cover" with ".jpg" (or ".jpeg"), ".png" or ".bmp" in that
// order, else the only picture there. Letters in either case.
MapFiles chooseMapFiles(const std::vector<std::string>& fileNames);

// The same for the files of `mapFolder` as listed now; nothing when the
// folder cannot be listed.
MapFiles findMapFiles(const std::string& mapFolder);

}  // namespace card
