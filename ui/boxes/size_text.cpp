/*
 * Formats a byte count for the player, rounding up to tenths of a GB or MB, or up to whole KB.
 */
#include "ui/boxes/size_text.h"

namespace ui {

std::string sizeText(std::uint64_t bytes)
{
    const auto tenths = [](std::uint64_t value, std::uint64_t unit) {
        // For example, 1.5 MB plus one byte gives t = 16, which shows as "1.6".
        const std::uint64_t t = (value * 10 + unit - 1) / unit;  // rounded up: never less than needed
        return std::to_string(t / 10) + "." + std::to_string(t % 10);
    };
    if (bytes >= 1024ull * 1024 * 1024) return tenths(bytes, 1024ull * 1024 * 1024) + " GB";
    if (bytes >= 1024ull * 1024) return tenths(bytes, 1024ull * 1024) + " MB";
    return std::to_string((bytes + 1023) / 1024) + " KB";
}

}  // namespace ui
