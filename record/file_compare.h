// Telling files apart by their bytes. Size and last-write time can prove
// that two files differ, never that they are the same: archives carry
// 2-second times, map makers ship files of equal length and one tool writes
// many files in one clock tick. Where the stamps agree, the bytes decide,
// either read side by side or through a fingerprint of them that the
// record keeps from when the file was saved or written. Each file is read
// once, with the caller's buffers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "record/fingerprint.h"
#include "record/read_buffers.h"

namespace record {

// The print of `kind` of a whole file: the kind of the print it is to be
// compared with. 0, or the Windows error of reading it (with kind None,
// or when the system cannot hash, ERROR_INVALID_FUNCTION).
DWORD fingerprintFile(const std::string& path, PrintKind kind, Fingerprint* out, ReadBuffers& buffers);

// The SHA-256 print of a file that a load wrote, read through a handle
// that also flushes it to the disk afterwards, so that the file is opened
// once for both. A file that cannot be opened for writing (read-only, or
// held by another program) is printed all the same and left to the system
// to write back. 0, or the Windows error of reading.
DWORD fingerprintAndFlush(const std::string& path, Fingerprint* out, ReadBuffers& buffers);

enum class Sameness { Same, Different, Unknown };

// Whether two files hold the same bytes, read side by side; `firstPrint`,
// when given, gets the SHA-256 print of the first file's bytes when they
// are the same (none if the system could not hash). Unknown (with the
// Windows error) when either cannot be read. With `flushFirst`, the first
// file, when the same, is also flushed to the disk through the handle that
// read it, as fingerprintAndFlush does.
Sameness compareFiles(const std::string& first, const std::string& second, Fingerprint* firstPrint,
                      DWORD* error, ReadBuffers& buffers, bool flushFirst = false);

// How many files were read for their bytes so far; for the bench.
std::uint64_t filesReadForContent();

}  // namespace record
