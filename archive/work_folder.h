// The work folder an archive is unpacked in, so that the map's own name
// only ever names a complete map.
//
// It is a sub-folder of the library (the final rename then stays on one
// volume and is atomic), marked hidden and named
// "~Quenmark解压中-XXXXXXXX.tmp" (eight hex digits). The map list shows
// every sub-folder, hidden and dot folders included, so the name itself
// has to say what it is: the "~" and ".tmp" of temporary files, the
// program's name and "unpacking" in words; isWorkFolderName() lets the
// list leave such folders out. Inside it:
//
//   锁            held open, unshared and deleted on close, for as long as
//                 the run that made the folder lives
//   新地图         the map being unpacked
//   地图名.txt     the map's name, written before an old map is moved aside
//   旧地图         the old map, between the two renames of a replacement
//   复制           a copied folder's way out of 新地图 (adoptCopiedFolder)
//
// A run that is killed leaves its work folder without a holder of 锁 (the
// system closes the handle, which deletes the file). recoverLeftovers()
// takes the lock of every such folder and finishes what it left: a
// half-unpacked map is removed; an old map moved aside goes back under its
// name unless the new one got there (then it is removed). A folder whose
// lock is held belongs to a live run and is left alone.
#pragma once

#include <windows.h>

#include <string>

#include "common/non_copyable.h"
#include "common/scoped_win.h"

namespace archive {

// True for a name that WorkFolder makes.
bool isWorkFolderName(const std::string& name);

// Finishes or removes what killed runs left in `library` (see above).
void recoverLeftovers(const std::string& library);

// Test seam: called at each step where a kill must leave a library that
// recoverLeftovers() puts right, with the step's name and a running number.
using StepHook = void (*)(const char* step, unsigned index);
void setStepHook(StepHook hook);
void step(const char* name, unsigned index = 0);

// One run's work folder, owned with its lock for the object's lifetime.
// Everything in it is removed when the object goes, unless install() moved
// the map out; an old map still set aside is the one thing left (with what
// lies beside it), for recoverLeftovers().
class WorkFolder : NonCopyable {
public:
    WorkFolder() = default;
    ~WorkFolder();

    // Makes a fresh work folder in `library` (a literal path) and takes
    // its lock. False with the Windows error.
    bool create(const std::string& library, DWORD* error);

    // Where the map is unpacked (literal path).
    std::string mapFolder() const;

    // For a map that the shell copied as a folder into mapFolder(): that
    // folder, mapFolder()\`copied`, becomes mapFolder() itself. (The shell
    // copies a folder into an existing destination the same way everywhere,
    // but names a new one differently from system to system.) False with
    // the Windows error.
    bool adoptCopiedFolder(const std::string& copied, DWORD* error);

    // Renames the unpacked map to `library`\`name`. With `replace`, an
    // existing map of that name is moved aside first and removed once the
    // new one is in place; if the new one cannot be put in place the old
    // one goes back. An existing map that is a link or junction is neither
    // moved nor entered: the link alone is removed, and where the system
    // refuses that the new map takes the next free name. False with the
    // Windows error (ERROR_ALREADY_EXISTS when the name is taken and
    // `replace` is false); the old map is then where it was. `placed`
    // (when given) receives the name the map got.
    bool install(const std::string& name, bool replace, DWORD* error, std::string* placed = nullptr);

private:
    void discard();

    std::string library_;
    std::string path_;
    win::ScopedHandle lock_;
};

}  // namespace archive
