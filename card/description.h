// A map's own words on its card: the first lines of its description file,
// whatever its size or bytes. The file may be GBK or UTF-8 (with or without
// a byte-order mark); which one is told from the bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace card {

// Only this much of a description is ever read: eight lines need no more,
// and a file of any size then costs the same.
constexpr std::size_t kDescriptionReadLimit = 4096;
constexpr std::size_t kDescriptionLines = 8;

// The first lines (at most kDescriptionLines) of `head`, the start of a
// text file, as GBK texts to draw: leading blank lines left out, tabs as
// spaces, ends of lines trimmed. `cut` says that the file goes on past
// `head`, so a line or character cut short at its end is not shown.
// Nothing when the bytes are neither UTF-8 nor GBK text (a binary file).
std::vector<std::string> descriptionLines(std::string head, bool cut);

// The same for the file at `path`; nothing when it cannot be read.
std::vector<std::string> readDescription(const std::string& path);

}  // namespace card
