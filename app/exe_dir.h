// Where the program lives.
#pragma once

#include <string>

namespace app {

// The folder part of a module path in the ANSI code page: everything before
// the last backslash. Double-byte characters are stepped over as units, so a
// GBK trail byte of 0x5C is never taken for a separator. A path without a
// backslash gives the empty text.
std::string folderOfPath(const char* path);

// The running executable's folder, never ending in a backslash ("D:" for a
// program in a drive root).
std::string executableFolder();

// The text to pass to SetCurrentDirectoryA for a folder: a bare drive
// ("D:") would mean that drive's own current directory, so it gets its root
// backslash.
std::string currentDirectoryFor(const std::string& folder);

}  // namespace app
