// What a folder is on its volume, whatever path reaches it: the volume's
// serial number and the index the file system gives the folder
// (GetFileInformationByHandle). Two paths name one folder exactly when
// these agree. A link or junction, a subst or mapped drive, a mount point,
// a short (8.3) name and any other spelling reach the same identity, while
// two path texts that agree prove nothing about the folders behind them.
//
// Reading follows links, as every other call of the program does when it
// opens a path: the identity of a link is that of the folder it leads to.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace files {

// A volume serial number of 0 matches every volume. Wine gives 0 for a
// drive mapped onto a folder, and for a folder that two drives reach it
// gives that drive's 0 or the real volume's number from one read to the
// next; Windows gives every spelling the real volume's. Every caller takes
// a match as a reason to refuse, so a chance match of two indexes on
// different volumes only refuses; a missed match could delete the game.
struct Identity {
    DWORD volume = 0;
    std::uint64_t index = 0;

    bool operator==(const Identity& other) const
    {
        return index == other.index && (volume == other.volume || volume == 0 || other.volume == 0);
    }
    bool operator!=(const Identity& other) const { return !(*this == other); }
};

// One identity as read: known, or nothing there (not found, a dangling
// link, a path no folder can have), or not readable now (access denied, a
// sharing refusal, an I/O error, a drive not ready, ...), which says
// nothing about what the folder is.
struct IdentityRead {
    enum class State { Known, Missing, Unreadable };
    State state = State::Unreadable;
    Identity identity;
    DWORD error = 0;  // Unreadable: the Windows error
};

// The identity of `path` (a folder or a file), given in the ANSI code page
// or in UTF-16.
IdentityRead readIdentity(const std::string& path);
IdentityRead readIdentity(const std::wstring& path);

// A path's identity with those of every folder above it, both above the
// path as written (its full form: "lib\link\.." is "lib") and above where
// it really is (its final path, with links and drive mappings resolved).
struct Lineage {
    IdentityRead self;
    std::vector<Identity> above;  // nearest first, the written way then the real one
    // A folder above whose identity could not be read, with the error; empty
    // when every one was read (or self is not Known: nothing above is read).
    std::string unreadable;
    DWORD error = 0;
};
Lineage readLineage(const std::string& path);

// Test seam: asked before each path (UTF-16, as opened) is read; a result
// other than 0 is taken as the error of an open that failed there, and
// the path as not readable now (never as not there).
using IdentityFault = DWORD (*)(const wchar_t* path);
void setIdentityFault(IdentityFault fault);

// Every folder above a full path (as GetFullPathName or the system gives
// it), nearest first, a root with its separator: "C:\a\b" gives "C:\a",
// "C:\". Text only; nothing is opened.
std::vector<std::wstring> foldersAbove(std::wstring path);

// True when `identity` is one of `lineage.above`.
bool isAbove(const Identity& identity, const Lineage& lineage);

}  // namespace files
