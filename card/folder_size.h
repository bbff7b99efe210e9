// How many files a map holds and how many bytes they make, counted for
// its card while the window goes on (card_worker.h runs it).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace card {

struct FolderSize {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    bool listed = false;  // the map folder itself could be listed
};

// True once the count is no longer wanted: the card's generation moved on.
struct StopSign {
    const std::atomic<unsigned>* current;
    unsigned mine;
    bool raised() const { return current->load() != mine; }
};

// Every file below `folder` at any depth, and their sizes as listed. Links
// are counted as files, not entered (a load copies no link either). Stops
// early, with what it counted so far, when `stop` is raised.
FolderSize measureFolder(const std::string& folder, const StopSign& stop);

}  // namespace card
