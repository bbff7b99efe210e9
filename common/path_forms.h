// The forms of one path that the system and the shell need: the full form
// (to compare two spellings of a folder), the literal "\\?\" form (every
// name taken as it is, beyond MAX_PATH), the short form the shell takes in
// its place, and the exact path of a listed entry. Built on gbk_path.h, so
// a double-byte character whose trail byte is 0x5C stays whole.
#pragma once

#include <string>

namespace paths {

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
// appended after one "\" (a folder ending in one, a drive root, gets a
// second, as the map commands build their paths), which keeps the full
// MAX_PATH length for ordinary names.
std::string childPath(const std::string& folder, const std::string& name);

// The full path (GetFullPathNameA) in its long form (GetLongPathNameA, for
// an item that exists), without the "\\?\" prefix and without separators at
// its end but a root's: two spellings of one folder give the same text but
// for the case of letters (compare with sameName). The path itself when the
// system gives no full form.
std::string fullPath(const std::string& path);

// The literal ("\\?\") form of the path's full form, which takes every name
// as it is and is not bound by MAX_PATH, without separators at its end (the
// literal form takes a doubled one literally) but a root's; a literal path
// as it is. Empty when the path has no full form.
std::string literalPath(const std::string& path);

// The path in a form that the shell takes (SHFileOperationA, ShellExecuteA
// do not accept the literal "\\?\" form): a literal path becomes the short
// (8.3) form of the same item. Empty when the item has no short form in
// which every name stands as the system reads it.
std::string shellPath(const std::string& path);

// True when the name (or a path's last name) ends in a dot or a space,
// which path parsing drops.
bool endsInDotOrSpace(const std::string& name);

// True when any name of a relative path ends in a dot or a space: such an
// item cannot be reached through a plain path joined from its names.
bool hasTrimmedName(const std::string& relative);

// True for a path in the literal "\\?\" form.
bool isLiteralPath(const std::string& path);

// The path without its "\\?\" (or "\\?\UNC\" -> "\\") prefix.
std::string withoutLiteralPrefix(const std::string& path);

}  // namespace paths
