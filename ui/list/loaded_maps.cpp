/*
 * Reads the install record of the current game folder and reduces it to what the list menu shows:
 * the loaded names, each once, and whether the selected map is among them.
 */
#include "ui/list/loaded_maps.h"

#include "common/gbk_path.h"
#include "ui/controls/current_folders.h"
#include "ui/list/map_library.h"

namespace ui {

const char kDamagedRecordText[] = "流星目录的备份记录已损坏";

std::vector<std::string> loadedNames(const std::vector<record::LoadedMap>& maps)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        bool later = false;
        // A name is kept only if no later entry has the same name, so each map sits at its newest
        // load. For example, loads A, B, A give B, A.
        for (std::size_t j = i + 1; j < maps.size() && !later; ++j) later = paths::sameName(maps[i].name, maps[j].name);
        if (!later) names.push_back(maps[i].name);
    }
    return names;
}

bool isLoaded(const std::vector<record::LoadedMap>& maps, const std::string& name)
{
    // With an empty name nothing matches, even a record entry whose name is empty.
    for (const record::LoadedMap& map : maps)
        if (!name.empty() && paths::sameName(map.name, name)) return true;
    return false;
}

RecordMenuState recordMenuState()
{
    RecordMenuState state;
    // An empty gameDir uses a default view, and no record is read.
    const record::StoreView view = gameDir.empty() ? record::StoreView() : record::viewStore(gameDir);
    const std::vector<record::LoadedMap>& maps = view.maps;
    state.damaged = view.damaged;
    // A damaged or unchecked record also counts as loaded, even when no maps are listed.
    state.anyLoaded = !maps.empty() || view.damaged || view.unchecked;
    const std::string selected = selectedMapName();
    state.selectedLoaded = isLoaded(maps, selected);
    // selectedName stays empty unless the selected map is loaded.
    if (state.selectedLoaded) state.selectedName = selected;
    state.loadedNames = loadedNames(maps);
    return state;
}

}  // namespace ui
