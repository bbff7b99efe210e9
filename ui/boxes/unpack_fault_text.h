// What the player is told when a dropped archive cannot become a map.
#pragma once

#include <string>

#include "archive/map_unpack.h"

namespace ui {

// One sentence (GBK) for why unpacking failed, naming the entry at fault,
// the figures and the system's error code where the result has them.
// `mapName` is the name the map was to have. Empty for Done.
std::string unpackFaultText(const archive::UnpackResult& result, const std::string& mapName);

}  // namespace ui
