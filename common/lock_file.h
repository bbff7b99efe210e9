// A lock file: one holder at a time, released by the system when the holder
// ends, killed or not.
#pragma once

#include <windows.h>

#include <string>

namespace files {

// Opens (or, with CREATE_NEW / OPEN_ALWAYS, makes) the hidden lock file at
// `path` without sharing, so a second holder cannot open it, and marked
// delete-on-close, so it goes with its last handle, which a kill closes
// too. The handle belongs to the caller (win::ScopedHandle); invalid with
// the Windows error when another holds it (a sharing violation) or it is
// being deleted (access denied), or for any other refusal.
HANDLE openLockFile(const std::string& path, DWORD disposition);

}  // namespace files
