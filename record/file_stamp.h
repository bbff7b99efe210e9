// What the record compares to tell whether a file is still the one a load
// wrote: its size and its last-write time.
#pragma once

#include <cstdint>
#include <string>

namespace record {

struct Stamp {
    bool exists = false;
    // The look-up said that nothing stands there (not merely that it could
    // not look, as when access is denied).
    bool notFound = false;
    bool folder = false;
    std::uint64_t size = 0;
    std::uint64_t time = 0;

    bool sameFile(const Stamp& other) const
    {
        return exists && other.exists && !folder && !other.folder && size == other.size && time == other.time;
    }
};

// The stamp of `path`; exists is false when nothing stands there.
Stamp stampOf(const std::string& path);

// `folder` + "\" + `relative`, without doubling the separator of a drive
// root ("C:\").
std::string joinPath(const std::string& folder, const std::string& relative);

// The folder part of a relative path ("a\b\c.txt" gives "a\b"), or the
// empty text for a name without a folder.
std::string parentOf(const std::string& relative);

// Creates `folder` and every missing folder above it. Returns 0 or the
// Windows error code of the first folder that could not be made.
unsigned long makeFolders(const std::string& folder);

}  // namespace record
