// Telling another archiver's file by its first bytes: a downloaded .rar
// renamed to .zip is still a .rar, and the player needs the advice for
// one, not "this is no zip archive".
#pragma once

#include <string>

namespace archive {

// True when the file begins as another kind of archive does (RAR, 7z,
// gzip, bzip2, xz, zstd, cabinet), whatever its name. False when it
// cannot be read.
bool beginsAsOtherArchive(const std::string& path);

}  // namespace archive
