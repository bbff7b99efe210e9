#include "card/folder_size.h"

#include <windows.h>

#include <vector>

#include "common/folder_listing.h"
#include "common/scoped_win.h"

namespace card {

FolderSize measureFolder(const std::string& folder, const StopSign& stop)
{
    FolderSize size;
    // Folders still to list; a stack, so a deep map needs no recursion.
    std::vector<std::string> pending{folder};
    bool root = true;
    while (!pending.empty() && !stop.raised()) {
        const std::string current = pending.back();
        pending.pop_back();
        WIN32_FIND_DATAA entry;
        // Basic information and large fetches: names and sizes are all a
        // count needs, and a map of many files lists several times faster.
        win::ScopedFind find(FindFirstFileExA((current + "\\*").c_str(), FindExInfoBasic, &entry,
                                              FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
        if (root) size.listed = find.valid();
        root = false;
        if (!find.valid()) continue;
        do {
            if (files::isDotEntry(entry.cFileName)) continue;
            if (files::isFolder(entry) && !files::isLink(entry)) {
                pending.push_back(current + "\\" + entry.cFileName);
                continue;
            }
            ++size.files;
            size.bytes += (static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
        } while (!stop.raised() && FindNextFileA(find.get(), &entry));
    }
    return size;
}

}  // namespace card
