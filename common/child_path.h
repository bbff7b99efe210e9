// Naming an entry of a folder by the name a listing reported.
#pragma once

#include <string>

namespace text {

// `folder` + "\" + `name`, in a form that names exactly that entry, or the
// empty text when that form cannot be made (no full path can be formed).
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

// The path in a form that the shell takes (SHFileOperationA, ShellExecuteA
// do not accept the literal "\\?\" form): a literal path becomes the short
// (8.3) form of the same item. Empty when the item has no short form in
// which every name stands as the system reads it.
std::string shellPath(const std::string& path);

// True for a path in the literal "\\?\" form.
bool isLiteralPath(const std::string& path);

// The path without its "\\?\" (or "\\?\UNC\" -> "\\") prefix.
std::string withoutLiteralPrefix(const std::string& path);

}  // namespace text
