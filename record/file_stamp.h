// A file's size and last-write time: cheap to read, and enough to prove
// that two files differ (never that they are the same: see file_compare.h).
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

}  // namespace record
