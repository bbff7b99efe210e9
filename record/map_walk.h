// Listing what a load of a map will write: every file and folder inside the
// map folder, as paths relative to it, parents before their contents.
#pragma once

#include <string>
#include <vector>

namespace record {

struct MapItem {
    bool folder = false;
    std::string path;  // relative to the map folder
    unsigned long long size = 0;  // of a file, as listed
};

struct MapWalk {
    std::vector<MapItem> items;
    // The first link or other reparse point met (relative path), empty when
    // there is none. Links are not entered: what the shell would copy
    // through one could not be taken back.
    std::string link;
    // The first folder that could not be listed wholly (relative path; the
    // empty text for the map folder itself) and the Windows error, 0 when
    // every folder was listed: the load must know every item the copy may
    // write before it starts.
    std::string unreadable;
    unsigned long error = 0;
};

MapWalk walkMap(const std::string& mapFolder);

}  // namespace record
