// A record's file on the disk: replaced whole so that a crash leaves the
// old text or the new one, and read whole while others may be replacing
// it. What the text says is load_record.h's.
#pragma once

#include <windows.h>

#include <string>

namespace record {

// Replaces `path` with `bytes` so that a crash leaves either the old or the
// new file: the bytes go to a sibling file, `path` + ".新" (which the store
// tidies when a kill leaves it), that is flushed and then moved over `path`
// (MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH). Returns 0 or the
// Windows error code.
DWORD writeFileAtomically(const std::string& path, const std::string& bytes);

// The whole file, or false when it cannot be read (`error`, when given,
// then says why).
bool readWholeFile(const std::string& path, std::string* bytes, DWORD* error = nullptr);

}  // namespace record
