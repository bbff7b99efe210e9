// A file's size and last-write time: cheap to read, and enough to prove
// that two files differ (never that they are the same: see file_compare.h).
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

namespace record {

struct Stamp {
    bool exists = false;
    // The look-up said that nothing stands there (not merely that it could
    // not look, as when access is denied).
    bool notFound = false;
    bool folder = false;
    unsigned long attributes = 0;  // as the look-up gave them
    std::uint64_t size = 0;
    std::uint64_t time = 0;

    // Why the look-up failed when it neither found nor missed (access
    // denied, a path too long, a sharing violation): then nothing is known.
    unsigned long error = 0;

    bool unknown() const { return !exists && !notFound; }

    // True when both are files whose stamps agree, so that only their
    // bytes can tell them apart.
    bool agreesWith(const Stamp& other) const
    {
        return exists && other.exists && !folder && !other.folder && size == other.size && time == other.time;
    }
};

// The stamp of `path`; exists is false when nothing stands there or when
// the look-up failed (see error).
Stamp stampOf(const std::string& path);

// Whether `path` still looks as `then` found it: nothing there both times,
// or the same kind of item with the same size, time and attributes. A
// difference proves a change. Agreement proves no sameness: it only lets
// work already judged on the bytes go on without reading them again.
bool unchangedSince(const std::string& path, const Stamp& then);

// The stamp of `path` as its folder lists it, and in *longName the name the
// item goes by there (empty when nothing was found): a short (8.3) name, or
// a last name that the system trims of its dots and spaces, resolves to the
// item's long name. One look-up, as stampOf. Its size and time are the
// folder's copy, which NTFS may bring up to date only once a writer closes
// the file: for comparing contents, use stampOf.
Stamp listedStampOf(const std::string& path, std::string* longName);

// The stamp of an item as a folder listing gives it (see listedStampOf).
Stamp stampFromListing(const WIN32_FIND_DATAA& data);

// Lets the file at `path` (stamped `now`) be replaced by a rename. A
// read-only file refuses it; hidden and system files are cleared with it,
// since replacing those is refused by some calls too. Only a file that
// needs it pays for the clearing: under Wine it is a round trip to the
// server per file.
void letBeReplaced(const std::string& path, const Stamp& now);

}  // namespace record
