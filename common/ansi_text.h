// Reading ANSI (GBK) byte strings character by character: a double-byte
// character is one unit. Paths have their own functions (gbk_path.h).
#pragma once

#include <string>

namespace text {

// The code page of every text the program shows and every path it keeps:
// GBK, Simplified Chinese.
constexpr unsigned kGbkCodePage = 936;

// Whether a byte begins a double-byte character. Two questions, kept apart
// on purpose, because the program's texts are GBK by definition while the
// system reads bytes in its own ANSI code page:
//
// isGbkLeadByte answers for GBK itself (lead bytes 0x81-0xFE, trail bytes
// 0x40-0xFE but 0x7F): for texts that are GBK whatever the system runs,
// such as map names, the finder's query and archive names once they are
// turned into GBK. It needs no call into the system, which the finder
// relies on when it steps through thousands of names per keystroke, and it
// answers the same on every system.
//
// isAnsiLeadByte asks the system (IsDBCSLeadByte): for bytes that the
// system itself reads, a path handed to a file call or a character typed
// into an ANSI window. On a system whose code page is not GBK (the program
// says so at its start), only this reading finds a separator where the
// file system finds it.
constexpr bool isGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
constexpr bool isGbkTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }
bool isAnsiLeadByte(unsigned char byte);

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
