/*
 * Restores saved folders, binds button skins, then refreshes the map list.
 */
#include "ui/window_created.h"

#include "app/settings.h"
#include "ui/button_skins.h"
#include "ui/map_library.h"

namespace ui {

void onWindowCreated()
{
    app::restoreFolders();
    bindButtonSkins();
    refreshMapList();
}

}  // namespace ui
