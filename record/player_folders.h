// The player's folders that no map command may delete, replace, load from
// or reach through a link: the game folder, every folder above it, the
// install record's store and every store set aside (a folder of the game
// folder whose name begins with the store's, "Quenmark备份（损坏 …）"). They
// are known by their identity on the volume (common/folder_identity.h),
// never by the text of a path, so a link, a subst drive or another
// spelling of a path cannot hide them.
//
// Only reads; the caller decides which relation refuses what and says so.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "common/folder_identity.h"

namespace record {

// True for a name that begins with the store's name, letters in either
// case as the file system folds them: the store and every store set aside.
bool beginsWithStoreName(const std::string& name);

// How a folder stands to the player's folders.
struct FolderRelation {
    enum class Kind {
        None,         // none of them: a folder elsewhere, or nothing there
        IsGame,       // the game folder itself
        HoldsGame,    // a folder above the game folder
        IsStore,      // the store or a store set aside (`path`)
        InsideStore,  // inside one (`path`)
        InsideGame,   // inside the game folder, not in a store
        Unreadable,   // an identity that could not be read: `path`, `error`
    };
    Kind kind = Kind::None;
    std::string path;  // the store concerned, or the path not read
    DWORD error = 0;
};

// The player's folders of one game folder, read once: the identities of the
// game folder, of every folder above it and of its stores. An empty game
// folder, or one that is not there, protects nothing.
class PlayerFolders {
public:
    explicit PlayerFolders(const std::string& game);

    // How `folder` stands to them. A folder that is not there stands to
    // none. A folder or game folder whose identity cannot be read is
    // Unreadable, as is everything while a store's cannot.
    FolderRelation relationOf(const std::string& folder) const;

private:
    struct Store {
        std::string path;
        files::Identity identity;
    };

    bool present_ = false;
    files::Lineage game_;
    std::vector<Store> stores_;
    FolderRelation unreadable_;  // what of the game could not be read, if anything
};

}  // namespace record
