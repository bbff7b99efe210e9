// Reading ANSI (GBK) byte strings character by character: a double-byte
// character is one unit, and letters are folded only where they are ASCII.
// Paths have their own functions (gbk_path.h).
#pragma once

#include <string>

namespace text {

// The text without its leading spaces (0x20).
std::string withoutLeadingSpaces(const std::string& s);

// The text with its ASCII letters in lower case and every double-byte
// character unchanged: the file system's view of which names are the same.
std::string foldCase(const std::string& s);

// The UTF-16 form of bytes in `codePage`; false in *ok (and the empty
// text) when a byte sequence is not valid in that code page.
std::wstring toWide(unsigned codePage, const std::string& bytes, bool* ok);

}  // namespace text
