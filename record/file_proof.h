// Judging one file against what the record says of it, or against another
// file: the one place where the record decides whether a file holds given
// bytes. Only a different size proves a difference without reading; a time
// proves nothing (a move through an archive or onto FAT, a tool that resets
// times); where the sizes agree, a print or the bytes decide. A file that
// cannot be read is neither proven the same nor proven different.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "record/file_compare.h"
#include "record/file_stamp.h"
#include "record/load_record.h"
#include "record/print.h"
#include "record/read_buffers.h"

namespace record {

// Whether the file at `path` (stamped `now`) holds the bytes a record
// vouches for (`size` and `print`). Without a print the answer is not
// known; Unreadable (with the error) when the file cannot be read. The
// file is printed in the recorded print's kind, so a record of an earlier
// kind is judged by its own. `actual`, when given, gets the print the file
// was read for (none when it was not read), so that another question of the
// same bytes needs no second read.
enum class Held { Yes, No, NotKnown, Unreadable };
Held holdsBytes(const std::string& path, const Stamp& now, std::uint64_t size, const Print& print,
                ReadBuffers& buffers, DWORD* error, Print* actual = nullptr);

// Whether the game file at `path` holds what the load of `e` wrote there.
Held holdsWhatWasWritten(const std::string& path, const Stamp& now, const Entry& e, ReadBuffers& buffers,
                         DWORD* error, Print* actual = nullptr);

// Whether two files hold the same bytes: different sizes prove that they
// do not, the bytes read side by side prove that they do. `printA` and
// `unflushedA` as compareFiles takes them.
Sameness sameBytes(const std::string& a, const Stamp& stampA, const std::string& b, const Stamp& stampB,
                   ReadBuffers& buffers, DWORD* error, Print* printA = nullptr, DWORD* unflushedA = nullptr);

// What became of one file a take-out handles: done (put back, handed on,
// or proven done before), changed since the load wrote it, not known, or
// failed (with the Windows error).
enum class FileResult { Done, Changed, NotKnown, Failed };

FileResult resultOf(Held held);

// A saved original that is not where its record says: done only when the
// file at `target` holds its bytes (a move that a kill stopped before its
// record said so); anything else is not known (ERROR_FILE_NOT_FOUND), and
// the record keeps the entry. A file that merely differs from what the
// load wrote proves nothing: the player may have changed it, and the
// original be lost. An entry without a saved print (its saved file was
// gone when its record of version 2 earned its prints) is never proven so.
FileResult missingOriginal(const std::string& target, const Stamp& now, const Entry& e, ReadBuffers& buffers,
                           DWORD* error);

}  // namespace record
