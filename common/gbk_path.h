// Paths as the program holds them: ANSI (GBK) byte strings. Every function
// here reads a path a character at a time, a double-byte character as one
// unit, so a trail byte is never taken for the ASCII character of the same
// value: 淺 (9C 5C) does not end in "\", 亅 (81 7C) holds no "|". Pure text:
// nothing here asks the file system (path_forms.h has the forms that do).
//
// Separators are "\" and "/", as the system reads them.
#pragma once

#include <cstddef>
#include <string>

namespace paths {

// Where the path's last separator of its own stands, or npos.
std::size_t lastSeparator(const std::string& path);

// True when the path holds a separator of its own.
bool hasSeparator(const std::string& path);

// True when the path's last character is a separator of its own.
bool endsWithSeparator(const std::string& path);

// The path without the separators that end it. A root keeps its own: "\",
// "C:\", "\\?\C:\".
std::string withoutTrailingSeparators(const std::string& path);

// `folder` + "\" + `name`, without doubling a separator that ends `folder`
// (a drive root, "C:\"); `name` alone when `folder` is empty.
std::string join(const std::string& folder, const std::string& name);

// Everything before the last separator: "a\b\c.txt" gives "a\b", "C:\x"
// gives "C:"; the empty text when there is none.
std::string parent(const std::string& path);

// What follows the last separator: the whole path when there is none.
std::string lastName(const std::string& path);

// True when the file system takes the two names (or paths) for the same:
// equal but for case, as text::foldCase folds it (full-width, Greek and
// Cyrillic letters too). Names are compared as written: a short (8.3) name
// and its long name are not the same here (that takes a look-up).
bool sameName(const std::string& a, const std::string& b);

// True when `inner` lies below `outer`, at any depth, letters in either
// case. Both in one form (such as fullPath's): a path is never inside
// itself, and no ".." is resolved.
bool isInside(const std::string& inner, const std::string& outer);

}  // namespace paths
