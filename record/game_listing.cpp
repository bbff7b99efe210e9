/*
 * Lists each game subfolder once, the first time a stamp in it is asked for, and answers later
 * look-ups from memory. stampOf chooses between the cached listing and a look-up of its own.
 * listed fills the cache, keyed by folded folder path, and files each item under both its long and
 * its short name.
 */
#include "record/game_listing.h"

#include <windows.h>

#include "common/ansi_text.h"
#include "common/gbk_path.h"
#include "common/path_forms.h"
#include "common/scoped_win.h"

namespace record {

const GameListing::Folder& GameListing::listed(const std::string& relativeFolder)
{
    // Folding the key lets paths that differ only in case share one listing.
    const std::string key = text::foldCase(relativeFolder);
    const auto known = folders_.find(key);
    if (known != folders_.end()) return known->second;
    // The entry is made before listing, so a folder that failed to list stays cached with its
    // error and is not listed again.
    Folder& folder = folders_[key];
    const std::string path = relativeFolder.empty() ? game_ : paths::join(game_, relativeFolder);
    WIN32_FIND_DATAA data;
    const win::ScopedFind find(FindFirstFileA(paths::join(path, "*").c_str(), &data));
    if (!find.valid()) {
        const DWORD error = GetLastError();
        // A folder that is not there holds nothing; one that cannot be
        // listed leaves everything in it unknown.
        folder.missing.notFound = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        if (!folder.missing.notFound) folder.missing.error = error ? error : ERROR_GEN_FAILURE;
        return folder;
    }
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        const Item item{stampFromListing(data), name};
        folder.items.emplace(text::foldCase(name), item);
        // The 8.3 name, when there is one, maps to the same item, so a look-up by short name still
        // returns the long name.
        if (data.cAlternateFileName[0]) folder.items.emplace(text::foldCase(data.cAlternateFileName), item);
    } while (FindNextFileA(find.get(), &data));
    // A complete listing ends with ERROR_NO_MORE_FILES; any other ending drops the partial items
    // and marks the folder as unlistable.
    const DWORD ended = GetLastError();
    if (ended != ERROR_NO_MORE_FILES) {
        folder.items.clear();
        folder.missing.error = ended;
    }
    return folder;
}

Stamp GameListing::stampOf(const std::string& relative, std::string* longName)
{
    const std::string path = paths::join(game_, relative);
    if (path.size() >= MAX_PATH || paths::hasTrimmedName(relative)) return listedStampOf(path, longName);
    longName->clear();
    const Folder& folder = listed(paths::parent(relative));
    // A folder that could not be listed returns its error stamp; a folder that is not there falls
    // through, finds no items and reports not found.
    if (!folder.missing.notFound && folder.missing.error) return folder.missing;
    const auto found = folder.items.find(text::foldCase(paths::lastName(relative)));
    if (found == folder.items.end()) {
        Stamp missing;
        missing.notFound = true;
        return missing;
    }
    *longName = found->second.longName;
    return found->second.stamp;
}

}  // namespace record
