// What the map list should show, worked out independently of it.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The sub-folders of `library` + "\*" in the file system's own order,
// without "." and "..". An empty library gives nothing.
std::vector<std::string> foldersOf(const std::string& library);

// The entries of the main window's map list, in order.
std::vector<std::string> listedMaps();

}  // namespace testing_support
