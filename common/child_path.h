// Naming an entry of a folder by the name a listing reported.
#pragma once

#include <string>

namespace text {

// `folder` + "\" + `name`, in a form that names exactly that entry.
//
// Windows drops the dots and spaces that end a path's last name, and the
// dots that end a name in the middle: "lib\z." names "lib\z", "lib\z.\*"
// lists "lib\z", and "lib\..." names "lib" itself. A listing can report
// such names all the same (made by other systems or through the "\\?\"
// form), so an entry whose name ends in a dot or a space is addressed
// through the "\\?\" form of the folder's full path, which the system takes
// literally, and so is everything below it. Any other name is simply
// appended, which keeps the full MAX_PATH length for ordinary names.
std::string childPath(const std::string& folder, const std::string& name);

// True for a path in the literal "\\?\" form.
bool isLiteralPath(const std::string& path);

// The path without its "\\?\" (or "\\?\UNC\" -> "\\") prefix.
std::string withoutLiteralPrefix(const std::string& path);

}  // namespace text
