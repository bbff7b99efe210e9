// Telling files apart by their bytes. Size and last-write time can prove
// that two files differ, never that they are the same: archives carry
// 2-second times, map makers ship files of equal length and one tool writes
// many files in one clock tick. Where the stamps agree, the bytes decide,
// either read side by side or through a print of them (SHA-256) that the
// record keeps from when the file was saved or written. Each file is read
// once, with the caller's buffers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "record/print.h"
#include "record/read_buffers.h"

namespace record {

// The print of `kind` of a whole file: the kind of the print it is to be
// compared with. 0, or the Windows error of reading it (with kind None,
// or when the system cannot hash, ERROR_INVALID_FUNCTION).
DWORD printOfFile(const std::string& path, PrintKind kind, Print* out, ReadBuffers& buffers);

// The SHA-256 print of a file that a load wrote, read through a handle
// that then flushes it to the disk, so that the file is opened once for
// both. 0, or the Windows error of reading. `unflushed` gets 0 once the
// bytes are on the disk, or why they may not be: the file could not be
// opened for writing (held by another program) or the flush failed. Only
// a file whose bytes are on the disk may be vouched for. A read-only file
// has the attribute lifted while it is open.
DWORD printOfFileAndFlush(const std::string& path, Print* out, ReadBuffers& buffers, DWORD* unflushed);

enum class Sameness { Same, Different, Unknown };

// Whether two files hold the same bytes, read side by side; `firstPrint`,
// when given, gets the SHA-256 print of the first file's bytes when they
// are the same (none if the system could not hash). Unknown (with the
// Windows error) when either cannot be read. With `unflushed`, the first
// file, when the same, is also flushed to the disk through the handle that
// read it, as printOfFileAndFlush does it.
Sameness compareFiles(const std::string& first, const std::string& second, Print* firstPrint,
                      DWORD* error, ReadBuffers& buffers, DWORD* unflushed = nullptr);

// What a copy of `source` at `copy` holds: all of source's bytes, the first
// of them only (a copy stopped part-way; an empty file too), or anything
// else, a longer file included. `copyPrint` gets the SHA-256 print of the
// copy's bytes for Whole and CutShort; the copy is then flushed as
// printOfFileAndFlush does it (`unflushed`). Unknown (with the Windows
// error) when either cannot be read.
enum class Copied { Whole, CutShort, Other, Unknown };
Copied compareCopy(const std::string& copy, const std::string& source, Print* copyPrint, DWORD* error,
                   ReadBuffers& buffers, DWORD* unflushed);

// How many files were read for their bytes so far; for the bench.
std::uint64_t filesReadForContent();

}  // namespace record
