// Counting the file calls the record makes, measured rather than reckoned:
// the bench's own import table sends CreateFileA/W, MoveFileExA and
// DeleteFileA through counters, and kernelbase.dll's sends the system's
// opens (NtCreateFile, NtOpenFile) and attribute look-ups through others.
// The second count includes the opens the system makes inside a rename, a
// delete or an attribute change; under Wine each open is a round trip to
// the server, while a look-up of attributes is answered in the process.
#pragma once

#include <cstdint>

namespace bench {

struct FileCalls {
    std::uint64_t createFile = 0;   // CreateFileA and CreateFileW from the program's code
    std::uint64_t renames = 0;      // MoveFileExA
    std::uint64_t deletes = 0;      // DeleteFileA
    std::uint64_t systemOpens = 0;  // NtCreateFile and NtOpenFile from kernelbase.dll
    std::uint64_t lookUps = 0;      // NtQueryFullAttributesFile and NtQueryAttributesFile from kernelbase.dll

    FileCalls operator-(const FileCalls& before) const;
};

// Installs the counters once for the process; false when an import could
// not be found (the figures that need it are then not printed).
bool countFileCalls();

// The calls counted so far, from every thread.
FileCalls fileCalls();

}  // namespace bench
