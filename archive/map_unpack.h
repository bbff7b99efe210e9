// Adding a map from a downloaded .zip archive: the archive is unpacked into
// a new map folder `library`\`mapName`.
//
// What comes out:
// - Names stored as UTF-8 (flag bit 11, or an Info-ZIP Unicode Path field)
//   and names stored in GBK (no flag) both become GBK file names.
// - When every entry sits inside one top-level folder (the common
//   "map/..." layout), that level is dropped. macOS's "__MACOSX/" folder of
//   resource forks is never unpacked.
// - Stored and deflated entries; an entry "dir/" makes an empty folder;
//   files keep the entry's time as their last-write time.
//
// What is refused, with nothing left behind (the result says what went
// wrong, which entry, the system's error and the figures; ui/ words it):
// - a damaged archive: cut short, records that disagree, a wrong CRC-32,
//   bytes that run past or fall short of the declared size;
// - encrypted entries, methods other than stored and deflate, split
//   archives;
// - any entry that would not land, under its own name, inside the map
//   folder: absolute paths, drives, "..", device names, characters Windows
//   cannot hold, names ending in a dot or a space, names that do not
//   survive the conversion to GBK, paths longer than MAX_PATH; and symbolic
//   links (Unix mode bits), which no map needs;
// - two entries for one file, or a file and a folder of one name;
// - zip bombs: an entry that declares more than `maxRatio` times its
//   compressed size (beyond `ratioFreeBytes`), entries that together
//   declare more than `maxArchiveRatio` times the archive's size (beyond
//   `archiveRatioFreeBytes`), entries that share their bytes, and an entry
//   that inflates to more than it declared (stopped at the first byte
//   over);
// - more declared bytes than the disk can take while keeping its reserve
//   free (the larger of `reserveBytes` and `reservePercent` of the disk),
//   and a disk whose free space cannot be read.
//
// A folder entry must declare no bytes; one whose writer deflated its
// nothing anyway (two bytes) is a folder all the same, once its bytes are
// seen to unpack to nothing.
//
// The map is unpacked in a work folder of the library and renamed to its
// name only once complete (see work_folder.h), so a failure, a cancel or a
// kill never leaves part of a map under the map's name; what a killed run
// left is put right by the next call for the same library.
//
// Memory is bounded by fixed buffers whatever the archive's size: entries
// stream through 64 KiB buffers and the central directory is read one
// entry at a time, twice (first everything is checked, then unpacked).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "common/disk_space.h"
#include "archive/entry_name.h"

namespace archive {

// What went wrong, broadly: what a caller decides on.
enum class UnpackOutcome {
    Done,
    Cancelled,     // the progress callback asked to stop
    NoLibrary,     // the library folder is not there
    BadMapName,    // mapName cannot be a folder name (see isValidMapName)
    NameTaken,     // library\mapName exists and replaceExisting is off (or it is a file)
    Unreadable,    // the archive cannot be opened or read (error)
    Damaged,       // not a zip archive, cut short, inconsistent, a wrong CRC-32
    Empty,         // no entries (but perhaps "__MACOSX/")
    Unsupported,   // encryption, a method other than stored or deflate, split archive
    UnsafeEntry,   // an entry that would land outside the map, cannot be a Windows name, or is a link
    TooLarge,      // a zip bomb
    NoSpace,       // the disk cannot take it, or its free space is unknown
    WriteFailed,   // the file system refused (error)
};

// What went wrong exactly: one value for each thing the player is told.
// The fields of UnpackResult that each one fills are named beside it.
enum class Fault {
    None,
    Cancelled,
    NoLibrary,
    BadMapName,
    NameTaken,
    CannotRead,          // error
    NotZip,              // no end record: not an archive, or cut short
    DamagedArchive,      // records that disagree; entry, when one is at fault
    Crc,                 // entry
    SameName,            // entry: another entry names the same file or folder
    Empty,
    MultiDisk,
    Encrypted,           // entry
    Method,              // entry
    BadName,             // entry, nameFault
    PathTooLong,         // entry: the longest path, beyond MAX_PATH - 1 in the map folder
    Link,                // entry: a symbolic link
    Overflow,            // entry: inflates past its declared size
    SharedData,          // entry: shares its bytes with other entries
    EntryRatio,          // entry, sizes.declared (the entry's), sizes.ratio
    ArchiveRatio,        // sizes.declared (all entries'), sizes.archive, sizes.ratio
    NoRatioLimit,        // a ratio limit of the options is 0
    NoSpace,             // sizes.declared (needed), sizes.free, sizes.reserve
    SpaceUnknown,        // error
    CannotMakeFolder,    // entry, error
    CannotWrite,         // entry, error
    CannotMakeWorkFolder,  // error
    CannotPlaceMap,      // error
};

// The broad outcome of a fault.
UnpackOutcome outcomeOf(Fault fault);

// Called with the bytes unpacked so far and the total declared; returning
// false cancels, and everything unpacked is removed.
using UnpackProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

struct UnpackOptions {
    // Replace a map of the same name. The old map is removed only once the
    // new one is complete and in place; if anything fails it stays.
    bool replaceExisting = false;
    UnpackProgress progress;
    // The zip-bomb limits: an entry may declare at most maxRatio times its
    // compressed size, but any entry may declare up to ratioFreeBytes.
    // Deflate itself can reach about 1032:1 on a run of one byte value.
    unsigned maxRatio = 400;
    std::uint64_t ratioFreeBytes = 1u << 20;
    // The same for the whole archive: all entries together may declare at
    // most maxArchiveRatio times the archive's size once they declare more
    // than archiveRatioFreeBytes. Real maps stay far below that; many small
    // entries, each under the limits above, do not.
    unsigned maxArchiveRatio = 100;
    std::uint64_t archiveRatioFreeBytes = 100ull << 20;
    // What the disk keeps free after the unpack: the larger of the two.
    std::uint64_t reserveBytes = 200ull << 20;
    unsigned reservePercent = 5;
    // How the free space of the library's disk is read.
    files::DiskSpaceReader diskSpace = files::systemDiskSpace;
};

struct UnpackResult {
    UnpackOutcome outcome = UnpackOutcome::Done;
    Fault fault = Fault::None;
    // The entry at fault as a readable name (see printableName), or empty.
    std::string entry;
    NameFault nameFault = NameFault::None;  // for Fault::BadName
    DWORD error = 0;                        // the Windows error, where one is at fault
    // The figures of a size refusal (see Fault).
    struct Sizes {
        std::uint64_t declared = 0;
        std::uint64_t archive = 0;
        std::uint64_t free = 0;
        std::uint64_t reserve = 0;
        unsigned ratio = 0;
    } sizes;
    // The name the map got and its folder, once Done: another name than
    // asked for only when the map it was to replace is a link the system
    // would not remove (see WorkFolder::install).
    std::string mapName;
    std::string mapFolder;
    std::uint64_t files = 0;
    std::uint64_t folders = 0;
    std::uint64_t bytes = 0;
};

// Unpacks `zipPath` into the new folder `library`\`mapName`. True when the
// map is complete under its name; otherwise false with what went wrong,
// and the library as it was (a map being replaced included). Holds
// nothing once it returns; the progress callback is called on the
// caller's thread.
bool unpackMapArchive(const std::string& zipPath, const std::string& library, const std::string& mapName,
                      const UnpackOptions& options, UnpackResult* result);

// Finishes or removes what killed runs left in the library's work folders;
// unpackMapArchive does this first itself. Folders of live runs are left
// alone.
void cleanUpLeftovers(const std::string& library);

// True for the name of a work folder (hidden, "~Quenmark解压中-XXXXXXXX.tmp"),
// which the map list should not offer as a map.
bool isUnpackWorkFolder(const std::string& name);

}  // namespace archive
