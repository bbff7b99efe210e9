/*
 * Answers whether a file holds given bytes by checking its stamp first and reading only when the
 * sizes agree. holdsBytes and sameBytes treat a missing file, a folder or a different size as a
 * difference without reading, and otherwise hand the question to printOfFile or compareFiles.
 * resultOf and missingOriginal turn a Held answer into a take-out's FileResult.
 */
#include "record/file_proof.h"

namespace record {

Held holdsBytes(const std::string& path, const Stamp& now, std::uint64_t size, const Print& print,
                ReadBuffers& buffers, DWORD* error, Print* actual)
{
    Print read;
    // Pointing actual at a local print lets every path below write through it, whether or not the
    // caller asked for the print.
    if (!actual) actual = &read;
    *actual = Print();
    // This is checked before the print, so a file of the wrong size counts as different even when
    // the record holds no print.
    if (!now.exists || now.folder || now.size != size) return Held::No;
    if (!print.known()) return Held::NotKnown;
    // The file is hashed in the recorded print's own kind, so the two prints compared are always
    // of one kind.
    if ((*error = printOfFile(path, print.kind, actual, buffers))) {
        *actual = Print();
        return Held::Unreadable;
    }
    return *actual == print ? Held::Yes : Held::No;
}

Held holdsWhatWasWritten(const std::string& path, const Stamp& now, const Entry& e, ReadBuffers& buffers,
                         DWORD* error, Print* actual)
{
    return holdsBytes(path, now, e.size, e.print, buffers, error, actual);
}

Sameness sameBytes(const std::string& a, const Stamp& stampA, const std::string& b, const Stamp& stampB,
                   ReadBuffers& buffers, DWORD* error, Print* printA, DWORD* unflushedA)
{
    if (!stampA.exists || !stampB.exists || stampA.folder || stampB.folder || stampA.size != stampB.size)
        return Sameness::Different;
    return compareFiles(a, b, printA, error, buffers, unflushedA);
}

FileResult resultOf(Held held)
{
    switch (held) {
    case Held::Yes:        return FileResult::Done;
    case Held::No:         return FileResult::Changed;
    case Held::NotKnown:   return FileResult::NotKnown;
    case Held::Unreadable: return FileResult::Failed;
    }
    return FileResult::Failed;
}

FileResult missingOriginal(const std::string& target, const Stamp& now, const Entry& e, ReadBuffers& buffers,
                           DWORD* error)
{
    // The target is judged against the saved original's size and print, not against what the load
    // wrote.
    switch (holdsBytes(target, now, e.savedSize, e.savedPrint, buffers, error)) {
    case Held::Yes:        return FileResult::Done;
    case Held::Unreadable: return FileResult::Failed;
    case Held::No:
    case Held::NotKnown:   break;
    }
    *error = ERROR_FILE_NOT_FOUND;
    return FileResult::NotKnown;
}

}  // namespace record
