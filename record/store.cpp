#include "record/store.h"

#include <algorithm>
#include <cstring>

#include "common/folder_listing.h"
#include "common/folder_tree.h"
#include "common/gbk_path.h"
#include "common/lock_file.h"
#include "common/make_folders.h"
#include "common/sha256.h"
#include "record/record_file.h"
#include "record/test_seams.h"

namespace record {

const char kStoreName[] = "Quenmark备份";

namespace {

constexpr char kLockSuffix[] = ".锁";     // after the store's name, beside it
constexpr char kInnerLockName[] = "锁";  // where an earlier version kept it
constexpr char kRecordName[] = "记录.txt";
constexpr char kFreshSuffix[] = ".新";  // writeFileAtomically's sibling
constexpr char kSavedName[] = "原文件";

// Long enough for another owner's record write or a short take-out; a load
// holds the store through the shell's copy, and then the second program
// says so instead of waiting for it.
constexpr DWORD kLockWaitMs = 2000;
constexpr DWORD kLockPollMs = 50;
// How long a record held shut by another program is waited for.
constexpr DWORD kHeldReadWaitMs = 1000;

WriteFault g_fault = nullptr;

bool isLoadFolderName(const char* name, unsigned* id)
{
    const std::size_t length = std::strlen(name);
    if (length < 4 || length > 9) return false;
    unsigned value = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        value = value * 10 + static_cast<unsigned>(name[i] - '0');
    }
    *id = value;
    return value != 0;
}

// True when the tree holds a file (anything but folders), links counted as
// files: a load folder without a record may only be tidied when its saved
// part holds nothing.
bool holdsFiles(const std::string& folder)
{
    bool found = false;
    files::forEachEntry(paths::join(folder, "*"), [&](const WIN32_FIND_DATAA& entry) {
        if (found) return;
        if (files::isFolder(entry) && !files::isLink(entry)) found = holdsFiles(paths::join(folder, entry.cFileName));
        else found = true;
    });
    return found;
}


// True when the look-up says that nothing stands at `path` (not merely
// that it could not look).
bool nothingAt(const std::string& path)
{
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool isFolderAt(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::string storeFolderOf(const std::string& game) { return paths::join(game, kStoreName); }

std::string lockPathOf(const std::string& game) { return storeFolderOf(game) + kLockSuffix; }

bool fileAtStore(const std::string& game)
{
    const DWORD attributes = GetFileAttributesA(storeFolderOf(game).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

StoreContents readStore(const std::string& game)
{
    StoreContents contents;
    const Store store(game);
    if (fileAtStore(game)) {
        contents.damaged.push_back(store.folder());
        return contents;
    }
    files::forEachEntry(paths::join(store.folder(), "*"), [&](const WIN32_FIND_DATAA& entry) {
        unsigned id;
        if (!files::isFolder(entry) || files::isLink(entry) || !isLoadFolderName(entry.cFileName, &id)) return;
        contents.lastId = std::max(contents.lastId, id);
        const std::string recordFile = store.recordPath(id);
        const bool fresh = GetFileAttributesA((recordFile + kFreshSuffix).c_str()) != INVALID_FILE_ATTRIBUTES;
        std::string text;
        DWORD error = 0;
        LoadRecord record;
        bool read = readWholeFile(recordFile, &text, &error);
        // A record that another program holds shut for a moment (a
        // scanner looking at the fresh file) is not damaged: read again.
        for (DWORD waited = 0; !read && error == ERROR_SHARING_VIOLATION && waited < kHeldReadWaitMs;
             waited += kLockPollMs) {
            Sleep(kLockPollMs);
            read = readWholeFile(recordFile, &text, &error);
        }
        const RecordText checked = read ? checkRecord(text, &record) : RecordText::NotWhole;
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        if (checked == RecordText::Whole) {
            record.id = id;
            contents.records.push_back(std::move(record));
            if (fresh) contents.untidy.push_back(id);
        } else if (checked == RecordText::CannotCheck) {
            const DWORD noHash = win::sha256Unavailable();
            contents.unchecked.push_back({recordFile, noHash ? noHash : ERROR_NOT_SUPPORTED});
        } else if (missing && !holdsFiles(store.savedFolder(id))) {
            // A kill between making the folder and its first record, or
            // at the end of its removal.
            contents.untidy.push_back(id);
        } else if (!read && !missing && !isFolderAt(recordFile) && error != ERROR_FILE_TOO_LARGE) {
            // Not read, so neither whole nor damaged: held, refused, or
            // the disk failed. A record never grows that large.
            contents.unchecked.push_back({recordFile, error});
        } else {
            contents.damaged.push_back(store.loadFolder(id));
        }
    });
    std::sort(contents.records.begin(), contents.records.end(),
              [](const LoadRecord& a, const LoadRecord& b) { return a.id < b.id; });
    return contents;
}

StoreLock::~StoreLock()
{
    if (!held()) return;
    // Removed while the lock still keeps other owners out of it, and only
    // when empty: a load folder keeps it. An earlier version of the program
    // kept its lock inside the store; one that a crash of the system left
    // there would keep the store for ever, and one that such a version
    // holds now cannot be deleted.
    DeleteFileA(paths::join(store_, kInnerLockName).c_str());
    RemoveDirectoryA(store_.c_str());
    lock_.reset();
}

StoreLock::Result StoreLock::take(const std::string& game, bool create, DWORD* error)
{
    store_ = storeFolderOf(game);
    *error = 0;
    // A game folder without a store is left without a trace.
    if (!create && nothingAt(store_)) return Result::NoStore;
    const std::string lockPath = lockPathOf(game);
    for (DWORD waited = 0;; waited += kLockPollMs) {
        lock_.reset(files::openLockFile(lockPath, OPEN_ALWAYS));
        if (held()) break;
        *error = GetLastError();
        if (!create && (*error == ERROR_PATH_NOT_FOUND || *error == ERROR_FILE_NOT_FOUND)) return Result::NoStore;
        // Another owner holds it (a sharing violation) or is just closing
        // it (access denied while the file is being deleted): try again
        // for a moment. Access denied where no lock file stands is the
        // folder refusing the program.
        const bool closing = *error == ERROR_ACCESS_DENIED &&
                             (GetFileAttributesA(lockPath.c_str()) != INVALID_FILE_ATTRIBUTES ||
                              GetLastError() != ERROR_FILE_NOT_FOUND);
        if (*error != ERROR_SHARING_VIOLATION && !closing) return Result::Failed;
        if (waited >= kLockWaitMs) return *error == ERROR_SHARING_VIOLATION ? Result::Busy : Result::Failed;
        Sleep(kLockPollMs);
    }
    if (create) {
        if ((*error = files::makeFolders(store_))) {
            lock_.reset();
            return Result::Failed;
        }
        SetFileAttributesA(store_.c_str(), GetFileAttributesA(store_.c_str()) | FILE_ATTRIBUTE_HIDDEN);
    } else if (nothingAt(store_)) {
        // Another owner removed it with its last load meanwhile.
        lock_.reset();
        return Result::NoStore;
    }
    return Result::Taken;
}

std::string Store::loadFolder(unsigned id) const
{
    char name[16];
    wsprintfA(name, "%04u", id);
    return paths::join(folder(), name);
}

std::string Store::recordPath(unsigned id) const { return paths::join(loadFolder(id), kRecordName); }

std::string Store::savedFolder(unsigned id) const { return paths::join(loadFolder(id), kSavedName); }

std::string Store::savedPath(unsigned id, const std::string& relative) const
{
    return paths::join(savedFolder(id), relative);
}

std::string Store::gamePath(const std::string& relative) const { return paths::join(game_, relative); }

bool Store::save(const LoadRecord& record, StoreFault* fault) const
{
    const std::string path = recordPath(record.id);
    DWORD error = g_fault ? g_fault(path) : 0;
    if (!error) error = writeFileAtomically(path, formatRecord(record));
    if (!error) return true;
    *fault = {path, error};
    return false;
}

bool Store::removeLoad(unsigned id, StoreFault* fault) const
{
    std::string failed;
    if (const DWORD error = files::removeTree(savedFolder(id), files::RemoveOptions(), &failed)) {
        // The record stays and still describes what is left.
        *fault = {failed, error};
        return false;
    }
    DeleteFileA((recordPath(id) + kFreshSuffix).c_str());
    if (const DWORD error = removeFile(recordPath(id))) {
        *fault = {recordPath(id), error};
        return false;
    }
    RemoveDirectoryA(loadFolder(id).c_str());
    return true;
}

void Store::removeLoad(unsigned id, std::vector<StoreFault>* unremoved) const
{
    StoreFault fault;
    if (!removeLoad(id, &fault)) unremoved->push_back(fault);
}

void Store::tidy(const StoreContents& contents, std::vector<StoreFault>* unremoved) const
{
    for (unsigned id : contents.untidy) {
        DeleteFileA((recordPath(id) + kFreshSuffix).c_str());
        if (GetFileAttributesA(recordPath(id).c_str()) == INVALID_FILE_ATTRIBUTES) removeLoad(id, unremoved);
    }
}

bool noFolderAt(const std::string& path, DWORD* error)
{
    *error = 0;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    *error = GetLastError();
    switch (*error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return true;
    default:
        return false;
    }
}

DWORD removeFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (DeleteFileA(path.c_str())) return 0;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : error;
}

void setWriteFault(WriteFault fault) { g_fault = fault; }

}  // namespace record
