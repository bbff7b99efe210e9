// The commands of the list menu's sub-menu "方案": saving the loaded maps
// as a named set, switching the game folder to a set, deleting a set. The
// switch goes through the install record only (record/map_switch.h), with
// one question, one progress window and one closing box.
#pragma once

#include <string>

namespace ui {

// "把已载入的地图存为方案…": asks for a name and keeps the loaded maps,
// in load order, under it.
void saveLoadedMapsAsSet();

// "换成方案“name”": takes out the loaded maps that are not in the set,
// newest first, and loads the set's maps that are not loaded, in order.
void switchToSet(const std::string& name);

// A set chosen under "删除方案…": asks, then removes it from the file.
void deleteSet(const std::string& name);

}  // namespace ui
