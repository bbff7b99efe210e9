#include "record/player_folders.h"

#include <cstring>

#include "common/ansi_text.h"
#include "common/folder_listing.h"
#include "common/gbk_path.h"
#include "common/path_forms.h"
#include "record/store.h"

namespace record {

namespace {

FolderRelation relation(FolderRelation::Kind kind, const std::string& path = std::string(), DWORD error = 0)
{
    FolderRelation found;
    found.kind = kind;
    found.path = path;
    found.error = error;
    return found;
}

// "Not there" is taken only when the path's attributes agree (or name a
// link, which may lead nowhere): an open that says not found of a folder
// the system still shows proves nothing.
bool reallyMissing(const std::string& path, const files::IdentityRead& read)
{
    if (read.state != files::IdentityRead::State::Missing) return false;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

bool beginsWithStoreName(const std::string& name)
{
    // Folding keeps every length, and equal leading bytes split into the
    // same characters, so the cut after the store's name is between two.
    const std::size_t length = std::strlen(kStoreName);
    return name.size() >= length && text::foldCase(name.substr(0, length)) == text::foldCase(kStoreName);
}

PlayerFolders::PlayerFolders(const std::string& game)
{
    if (game.empty()) return;
    game_ = files::readLineage(game);
    switch (game_.self.state) {
    case files::IdentityRead::State::Missing:
        if (reallyMissing(game, game_.self)) return;
        [[fallthrough]];
    case files::IdentityRead::State::Unreadable:
        present_ = true;
        unreadable_ = relation(FolderRelation::Kind::Unreadable, game, game_.self.error);
        return;
    case files::IdentityRead::State::Known: break;
    }
    present_ = true;
    if (!game_.unreadable.empty()) {
        unreadable_ = relation(FolderRelation::Kind::Unreadable, game_.unreadable, game_.error);
        return;
    }
    // The pattern matches short names too; the long name decides. Only
    // folders count: no map is or lies inside a file, and the store's lock
    // file beside it is held shut while another copy of the program works.
    files::forEachEntry(paths::join(game, std::string(kStoreName) + "*"), [&](const WIN32_FIND_DATAA& entry) {
        if (!files::isFolder(entry) || !beginsWithStoreName(entry.cFileName) ||
            unreadable_.kind != FolderRelation::Kind::None)
            return;
        const std::string path = paths::childPath(game, entry.cFileName);
        const files::IdentityRead read = files::readIdentity(path);
        if (read.state == files::IdentityRead::State::Known) stores_.push_back({path, read.identity});
        else if (read.state == files::IdentityRead::State::Unreadable)
            unreadable_ = relation(FolderRelation::Kind::Unreadable, path, read.error);
    });
}

FolderRelation PlayerFolders::relationOf(const std::string& folder) const
{
    using Kind = FolderRelation::Kind;
    const files::Lineage lineage = files::readLineage(folder);
    if (reallyMissing(folder, lineage.self)) return relation(Kind::None);
    if (lineage.self.state == files::IdentityRead::State::Missing)
        return relation(Kind::Unreadable, folder, lineage.self.error ? lineage.self.error : ERROR_FILE_NOT_FOUND);
    if (lineage.self.state == files::IdentityRead::State::Unreadable)
        return relation(Kind::Unreadable, folder, lineage.self.error);
    if (!present_) return relation(Kind::None);
    if (unreadable_.kind != Kind::None) return unreadable_;

    const files::Identity& self = lineage.self.identity;
    if (self == game_.self.identity) return relation(Kind::IsGame);
    for (const Store& store : stores_)
        if (self == store.identity) return relation(Kind::IsStore, store.path);
    if (files::isAbove(self, game_)) return relation(Kind::HoldsGame);
    if (!lineage.unreadable.empty()) return relation(Kind::Unreadable, lineage.unreadable, lineage.error);
    for (const Store& store : stores_)
        if (files::isAbove(store.identity, lineage)) return relation(Kind::InsideStore, store.path);
    if (files::isAbove(game_.self.identity, lineage)) return relation(Kind::InsideGame);
    return relation(Kind::None);
}

}  // namespace record
