/*
 * Reads a path's attributes, size and last-write time into a Stamp, either by a direct look-up or
 * from a folder listing. missed and found build the only two shapes a look-up can take, so every
 * entry point reports not-found and failure the same way. letBeReplaced clears the attributes that
 * would make a rename over the file fail.
 */
#include "record/file_stamp.h"

#include <windows.h>

#include "common/scoped_win.h"

namespace record {

namespace {

Stamp missed(DWORD error)
{
    Stamp stamp;
    // A missing file and a missing parent folder both count as nothing standing there; any other
    // error leaves the stamp unknown.
    stamp.notFound = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    // A failure that left no error code still gets one, so a stamp that is neither found nor
    // not-found carries a nonzero error.
    if (!stamp.notFound) stamp.error = error ? error : ERROR_GEN_FAILURE;
    return stamp;
}

Stamp found(DWORD attributes, DWORD sizeHigh, DWORD sizeLow, const FILETIME& written)
{
    Stamp stamp;
    stamp.exists = true;
    stamp.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    stamp.attributes = attributes;
    // The size is joined from its 32-bit halves: for example, sizeHigh 1 and sizeLow 16 give
    // 4294967312.
    stamp.size = (static_cast<std::uint64_t>(sizeHigh) << 32) | sizeLow;
    stamp.time = (static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    return stamp;
}

}  // namespace

Stamp stampOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return missed(GetLastError());
    return found(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
}

bool unchangedSince(const std::string& path, const Stamp& then)
{
    const Stamp now = stampOf(path);
    // Nothing being there counts as unchanged only if nothing was there before too; an unknown
    // stamp on either side never counts as unchanged.
    if (now.notFound || then.notFound) return now.notFound && then.notFound;
    return now.exists && then.exists && now.folder == then.folder && now.size == then.size &&
           now.time == then.time && now.attributes == then.attributes;
}

Stamp listedStampOf(const std::string& path, std::string* longName)
{
    // Cleared first, so that a failed look-up leaves longName empty.
    longName->clear();
    WIN32_FIND_DATAA data;
    const win::ScopedFind find(FindFirstFileA(path.c_str(), &data));
    if (!find.valid()) return missed(GetLastError());
    *longName = data.cFileName;
    return stampFromListing(data);
}

Stamp stampFromListing(const WIN32_FIND_DATAA& data)
{
    return found(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
}

void letBeReplaced(const std::string& path, const Stamp& now)
{
    constexpr DWORD kRefusing = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    // FILE_ATTRIBUTE_NORMAL replaces all of the file's attributes at once, not only the refusing
    // ones.
    if (now.exists && (now.attributes & kRefusing)) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace record
