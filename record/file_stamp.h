// A file's size and last-write time: cheap to read, and enough to prove
// that two files differ (never that they are the same: see content.h).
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
