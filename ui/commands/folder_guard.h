// Which of the player's folders (record/player_folders.h) each map command
// refuses, and the words it says so with.
//
// - Delete refuses the game folder, a folder holding it, a store (or a
//   store set aside) and anything inside one. A folder inside the game
//   folder is deleted after the usual question: a library may be the game
//   folder itself.
// - Load refuses all of those and a folder inside the game folder too: the
//   copy would write the game folder over itself.
// - Open refuses the stores and what is inside them, as by their names.
// - A drop does not replace the game folder, a folder holding it or inside
//   it, a store or anything inside one: the new map takes another name.
// Every command refuses a folder whose identity cannot be read now (it
// says which and why): that proves nothing either way.
#pragma once

#include <string>

#include "record/player_folders.h"

namespace ui {

enum class MapUse { Delete, Load, Open };

// What the command says when `use` of the map folder `map`, the list entry
// `entry`, is refused; empty when it may go on.
std::string playerFolderRefusal(const std::string& map, const std::string& entry, MapUse use);

// Why a drop must not replace the map folder `map` of the name `name`, as a
// clause for the drop's report ("“流星”是流星目录"); empty when it may.
std::string replaceRefusal(const record::PlayerFolders& folders, const std::string& map, const std::string& name);

}  // namespace ui
