// Reading ANSI (GBK) byte strings character by character: a double-byte
// character is one unit. Paths have their own functions (gbk_path.h).
#pragma once

#include <string>

namespace text {

// The code page of every text the program shows and every path it keeps:
// GBK, Simplified Chinese.
constexpr unsigned kGbkCodePage = 936;

// The text without its leading spaces (0x20).
std::string withoutLeadingSpaces(const std::string& s);

// The file system's view of which names are the same: two texts fold to the
// same bytes exactly when an ordinal comparison that ignores case
// (CompareStringOrdinal with bIgnoreCase) takes their UTF-16 forms for
// equal, so full-width, Greek and Cyrillic letters fold as ASCII ones do.
// Each character folds to the lower-case member of its class that the ANSI
// code page holds, in as many bytes as it had: ASCII letters come out in
// lower case, and a byte offset in the text is one in its fold.
std::string foldCase(const std::string& s);

// The UTF-16 form of bytes in `codePage`; false in *ok (and the empty
// text) when a byte sequence is not valid in that code page.
std::wstring toWide(unsigned codePage, const std::string& bytes, bool* ok);

}  // namespace text
