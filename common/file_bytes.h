// Writing a whole file from byte blocks.
#pragma once

#include <string>
#include <vector>

namespace files {

// Creates or truncates `path` (no sharing while it is open) and writes the
// non-empty blocks in order. True when the file was created and every block
// written; false for an empty path.
bool writeBytesToFile(const std::string& path, const std::vector<std::string>& blocks);

}  // namespace files
