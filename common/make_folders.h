// Making a folder together with every missing folder above it.
#pragma once

#include <string>

namespace files {

// Creates `folder` and every missing folder above it (found through
// paths::parent, so a trail byte 0x5C is no separator). Returns 0, also
// when the folder was there already, or the Windows error code of the
// first folder that could not be made (ERROR_ALREADY_EXISTS when a file
// holds a folder's name).
unsigned long makeFolders(const std::string& folder);

}  // namespace files
