// What an entry's name becomes on disk. The program works in GBK (code page
// 936), so every name is turned into GBK bytes first: a name flagged UTF-8
// goes through UTF-16, an unflagged one is taken as GBK, as the archivers
// Chinese players use write it. A name that does not survive that exactly
// is refused rather than guessed at.
//
// Then the name is cut at its separators ("/" and "\", double-byte
// characters stepped over whole, so the trail byte 0x5C of 淺 is no
// separator) and each part must be a name Windows holds as it is, inside
// the folder it is unpacked in. Pure text functions: nothing touches disk.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace archive {

enum class NameFault {
    None,
    NotUtf8,           // flagged UTF-8, but the bytes are not
    NotGbk,            // unflagged bytes that are not GBK text
    NoGbkForm,         // a character that GBK has no code for
    Empty,             // no name, or an empty part ("a//b")
    Absolute,          // begins with "\" or "/", or with a drive ("C:")
    DotName,           // a part "." or ".."
    Device,            // CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension
    BadCharacter,      // one of < > : " | ? * or a control byte
    EndsInDotOrSpace,  // Windows would drop the dot or space and name another item
    TooLong,           // a part beyond 255 characters
};

// The GBK form of a stored name.
NameFault decodeName(const std::string& raw, bool utf8, std::string* gbk);

// A GBK name cut into its parts. A name ending in a separator is a folder.
struct EntryPath {
    std::vector<std::string> parts;
    bool folder = false;
};

// Cuts a decoded name at its separators and checks every part.
NameFault splitEntryPath(const std::string& gbk, EntryPath* path);

// One name of a path: also what a map's folder name must pass.
NameFault checkName(const std::string& part);

// The name fit for a message: GBK characters as they are, any other byte
// that is not printable ASCII as \xNN. `gbk` says whether the bytes are
// known to be GBK (else every byte from 0x80 up is shown as \xNN).
std::string printableName(const std::string& bytes, bool gbk);


}  // namespace archive
