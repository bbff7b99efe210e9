#include "archive/archive_kind.h"

#include <windows.h>

#include <cstring>

#include "common/scoped_win.h"

namespace archive {

namespace {

struct Signature {
    const char* bytes;
    std::size_t size;
};

// The first bytes each format's own description gives.
constexpr Signature kOtherArchives[] = {
    {"Rar!\x1a\x07", 6},                      // RAR 1.5 to 5
    {"7z\xbc\xaf\x27\x1c", 6},                // 7z
    {"\x1f\x8b", 2},                          // gzip, .tar.gz
    {"BZh", 3},                               // bzip2
    {"\xfd" "7zXZ\x00", 6},                   // xz
    {"\x28\xb5\x2f\xfd", 4},                  // zstd
    {"MSCF\x00\x00\x00\x00", 8},              // cabinet
};

}  // namespace

bool beginsAsOtherArchive(const std::string& path)
{
    unsigned char head[8] = {};
    DWORD got = 0;
    const win::ScopedHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid() || !ReadFile(file.get(), head, sizeof(head), &got, nullptr)) return false;
    for (const Signature& signature : kOtherArchives)
        if (got >= signature.size && std::memcmp(head, signature.bytes, signature.size) == 0) return true;
    return false;
}

}  // namespace archive
