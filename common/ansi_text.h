// Reading ANSI (GBK) byte strings character by character. A double-byte
// character is stepped over as one unit, so a trail byte of 0x5C or 0x2F
// (as in 淺, 9C 5C) is never taken for a path separator.
#pragma once

#include <string>

namespace text {

// True when the text holds a "\" or "/" as a character of its own.
bool hasPathSeparator(const std::string& s);

// The text without its leading spaces (0x20).
std::string withoutLeadingSpaces(const std::string& s);

// True when the last character of the text is a "\" or "/" of its own (not
// the trail byte of a double-byte character).
bool endsWithPathSeparator(const std::string& s);

// Where the last "\" or "/" of its own stands, or npos.
std::size_t lastPathSeparator(const std::string& s);

// The text with its ASCII letters in lower case and every double-byte
// character unchanged: the file system's view of which names are the same.
std::string foldCase(const std::string& s);

// True when the file system takes the two names (or paths) for the same:
// equal but for the case of ASCII letters.
bool sameName(const std::string& a, const std::string& b);

// The UTF-16 form of bytes in `codePage`; false in *ok (and the empty
// text) when a byte sequence is not valid in that code page.
std::wstring toWide(unsigned codePage, const std::string& bytes, bool* ok);

// What follows the path's last separator of its own: the whole path when
// it has none.
std::string lastName(const std::string& path);

}  // namespace text
