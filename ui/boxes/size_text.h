// Sizes as the boxes and the map card show them to the player.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

// "12 KB", "3.5 MB", "1.2 GB", rounded up: a size the player must make room
// for is never shown smaller than it is.
std::string sizeText(std::uint64_t bytes);

}  // namespace ui
