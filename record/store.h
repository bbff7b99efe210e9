// The install record's store of one game folder on disk: where its parts
// live, the lock that makes one process its owner, and reading and writing
// its records. It decides nothing about loads: take_out.h and
// load_sequence.h do.
//
//   <game>\Quenmark备份.锁                 held open, unshared, by the owner
//   <game>\Quenmark备份\0001\记录.txt       the first load's record
//   <game>\Quenmark备份\0001\原文件\<path>   a game file it replaced
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/non_copyable.h"
#include "common/scoped_win.h"
#include "record/load_record.h"

namespace record {

// The store's folder name inside the game folder.
extern const char kStoreName[];

std::string storeFolderOf(const std::string& game);

// Something that could not be done to the store: the file or folder and
// the Windows error.
struct StoreFault {
    std::string path;
    DWORD error = 0;
};

// What a look at the store found. Reading never writes: what a killed run
// left stays for the next owner to complete.
struct StoreContents {
    std::vector<LoadRecord> records;  // whole records, oldest first
    // Load folders whose record is proven not whole (read whole and cut
    // short, garbled, empty or of another version; missing beside saved
    // files; a folder in its place), or the store's own path when a file
    // stands there: nothing of them is ever acted on or deleted.
    std::vector<std::string> damaged;
    // Records that cannot be checked now: held shut by another program
    // longer than the wait, access denied, an error of the disk (error: the
    // system's), or a print the system cannot make (error: why there is no
    // SHA-256). No proof of damage: nothing is acted on, nothing set aside.
    std::vector<StoreFault> unchecked;
    // Load folders a kill left without a record and without saved files,
    // and half-written record files beside whole ones: the owner tidies.
    std::vector<unsigned> untidy;
    unsigned lastId = 0;  // the highest load folder number
};
StoreContents readStore(const std::string& game);

// True when a file (not a folder) stands at the store's name: no load can
// be recorded there, and it counts as damage (readStore lists it).
bool fileAtStore(const std::string& game);

// The lock file beside the store, in the game folder: its name begins with
// the store's, so whatever hides the store hides it too.
std::string lockPathOf(const std::string& game);

// The owner of a store: from take() until destruction no other process can
// take it. The lock is a hidden file beside the store, opened without
// sharing and deleted on close, so a killed owner releases it by itself;
// being outside the store, it is held while the store is renamed or
// removed. Leaving removes the store when nothing was left in it.
class StoreLock : NonCopyable {
public:
    enum class Result { Taken, Busy, Failed, NoStore };

    ~StoreLock();

    // Waits a moment for another owner to finish. With `create`, makes the
    // (hidden) store once the lock is held; without, NoStore when nothing
    // stands at the store's name (a file there counts as a store).
    Result take(const std::string& game, bool create, DWORD* error);
    bool held() const { return lock_.valid(); }

private:
    std::string store_;
    win::ScopedHandle lock_;
};

// The parts of an owned store.
class Store {
public:
    explicit Store(std::string game) : game_(std::move(game)) {}

    const std::string& game() const { return game_; }
    std::string folder() const { return storeFolderOf(game_); }
    std::string loadFolder(unsigned id) const;
    std::string recordPath(unsigned id) const;
    std::string savedFolder(unsigned id) const;
    std::string savedPath(unsigned id, const std::string& relative) const;
    std::string gamePath(const std::string& relative) const;

    // Replaces the record atomically (record_file.h). False, with what
    // failed, when it could not be written: the caller stops there.
    [[nodiscard]] bool save(const LoadRecord& record, StoreFault* fault) const;

    // Removes a load's folder: the saved bytes, then the record, then the
    // folder, so a kill part-way leaves a record that still describes what
    // is there. Only for a load whose whole record says nothing is needed.
    // When a saved file cannot be removed, the record stays (false, with
    // what failed): the next owner removes the rest.
    [[nodiscard]] bool removeLoad(unsigned id, StoreFault* fault) const;
    // The same, adding what could not be removed to `unremoved`.
    void removeLoad(unsigned id, std::vector<StoreFault>* unremoved) const;

    // Tidies what readStore() called untidy.
    void tidy(const StoreContents& contents, std::vector<StoreFault>* unremoved) const;

private:
    std::string game_;
};

// True when no folder is at `path`: nothing is there, or the path cannot
// name anything (a missing drive, a bad name), or a file stands there.
// `error` gets the system's reason, 0 for a file. False for a folder and
// for a path that cannot be looked at (access denied): that is told later.
bool noFolderAt(const std::string& path, DWORD* error);

// Removes a file, read-only or not. 0, or the Windows error; a file that is
// not there counts as removed.
DWORD removeFile(const std::string& path);

}  // namespace record
