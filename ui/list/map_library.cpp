#include "ui/list/map_library.h"

#include <memory>

#include "archive/map_unpack.h"
#include "common/folder_listing.h"
#include "common/gbk_path.h"
#include "common/non_copyable.h"
#include "common/path_forms.h"
#include "record/player_folders.h"
#include "ui/controls/current_folders.h"
#include "ui/controls/window_handles.h"
#include "ui/list/map_list.h"
#include "ui/list/record_store_name.h"

namespace ui {

namespace {

std::string g_listedLibrary;

// Holds the list's drawing while it fills, so a large library is not
// redrawn entry by entry.
class ScopedNoRedraw : NonCopyable {
public:
    explicit ScopedNoRedraw(HWND hwnd) : hwnd_(hwnd) { SendMessageA(hwnd_, WM_SETREDRAW, FALSE, 0); }
    ~ScopedNoRedraw()
    {
        SendMessageA(hwnd_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(hwnd_, nullptr, TRUE);
    }

private:
    HWND hwnd_;
};

}  // namespace

void refreshMapList()
{
    ScopedNoRedraw noRedraw(control(Role::mapList));
    maplist::clear();
    g_listedLibrary = mapDir;
    // No library chosen means no maps: "\*" would list the drive's root.
    if (g_listedLibrary.empty()) return;

    RecordStoreFilter store(g_listedLibrary);
    std::unique_ptr<record::PlayerFolders> player;  // read at the first link, if any
    files::forEachEntry(g_listedLibrary + "\\*", [&](const WIN32_FIND_DATAA& entry) {
        if (!files::isFolder(entry)) return;
        // A map being added is unpacked or copied in a work folder of the
        // library; it is listed once it has its name.
        if (archive::isUnpackWorkFolder(entry.cFileName)) return;
        // A library that is also the game folder holds the install record's
        // store, which no map command may touch.
        if (store.isStore(entry.cFileName)) return;
        // A link or junction leads anywhere under any name, a store too.
        if (files::isLink(entry)) {
            if (!player) player = std::make_unique<record::PlayerFolders>(gameDir);
            const auto kind = player->relationOf(paths::childPath(g_listedLibrary, entry.cFileName)).kind;
            if (kind == record::FolderRelation::Kind::IsStore || kind == record::FolderRelation::Kind::InsideStore)
                return;
        }
        maplist::add(entry.cFileName);
    });
    if (maplist::count() > 0) maplist::select(0);
}

const std::string& listedLibrary() { return g_listedLibrary; }

std::string selectedMapName() { return maplist::text(maplist::selection()); }

bool isMapName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && !paths::hasSeparator(name);
}

std::string selectedMapPath()
{
    const std::string& library = listedLibrary();
    const std::string entry = selectedMapName();
    if (library.empty() || !isMapName(entry)) return std::string();
    return paths::childPath(library, entry);
}

}  // namespace ui
