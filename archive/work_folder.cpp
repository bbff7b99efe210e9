#include "archive/work_folder.h"

#include <cstring>
#include <vector>

#include "archive/entry_name.h"
#include "archive/map_names.h"
#include "common/folder_listing.h"
#include "common/folder_tree.h"
#include "common/gbk_path.h"
#include "common/lock_file.h"

namespace archive {

namespace {

constexpr char kPrefix[] = "~Quenmark解压中-";
constexpr char kSuffix[] = ".tmp";
constexpr std::size_t kDigits = 8;
constexpr char kLock[] = "锁";
constexpr char kNewMap[] = "新地图";
constexpr char kOldMap[] = "旧地图";
constexpr char kNameFile[] = "地图名.txt";
constexpr char kCopied[] = "复制";

StepHook g_hook = nullptr;

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

HANDLE openLock(const std::string& folder, DWORD disposition)
{
    return files::openLockFile(paths::join(folder, kLock), disposition);
}

bool writeName(const std::string& path, const std::string& name)
{
    win::ScopedHandle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    DWORD written = 0;
    return WriteFile(file.get(), name.data(), static_cast<DWORD>(name.size()), &written, nullptr) &&
           written == name.size() && FlushFileBuffers(file.get());
}

std::string readName(const std::string& path)
{
    win::ScopedHandle file(
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.valid()) return std::string();
    char buffer[512];
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer, sizeof(buffer), &got, nullptr) || got == sizeof(buffer)) return std::string();
    return std::string(buffer, got);
}

// What a killed run left in one work folder, with its lock held.
void recoverFolder(const std::string& library, const std::string& work)
{
    const std::string oldMap = paths::join(work, kOldMap);
    const std::string newMap = paths::join(work, kNewMap);
    if (exists(oldMap)) {
        if (!exists(newMap)) {
            // The new map was renamed into place: the old one was on its way out.
            files::removeTree(oldMap, files::RemoveOptions());
        } else {
            // Killed between the two renames: the old map goes back. Should
            // its name have been taken since, it gets the next free one, so
            // no map is ever lost.
            const std::string name = readName(paths::join(work, kNameFile));
            if (checkName(name) == NameFault::None) {
                std::string target = paths::join(library, name);
                if (exists(target)) {
                    const std::string free = nextFreeMapName(library, name);
                    target = free.empty() ? std::string() : paths::join(library, free);
                }
                if (!target.empty()) MoveFileExA(oldMap.c_str(), target.c_str(), 0);
            }
        }
    }
    // An old map that could not be placed keeps the folder, its name file
    // and the new map too: only a new map that went into place may be
    // missing beside an old one, or the next try would take it for that.
    if (exists(oldMap)) return;
    files::removeTree(newMap, files::RemoveOptions());
    files::removeTree(paths::join(work, kCopied), files::RemoveOptions());
    DeleteFileA(paths::join(work, kNameFile).c_str());
}

}  // namespace

void setStepHook(StepHook hook) { g_hook = hook; }

void step(const char* name, unsigned index)
{
    if (g_hook) g_hook(name, index);
}

bool isWorkFolderName(const std::string& name)
{
    const std::size_t prefix = sizeof(kPrefix) - 1, suffix = sizeof(kSuffix) - 1;
    if (name.size() != prefix + kDigits + suffix) return false;
    if (name.compare(0, prefix, kPrefix) != 0 || name.compare(prefix + kDigits, suffix, kSuffix) != 0) return false;
    for (std::size_t i = prefix; i < prefix + kDigits; ++i)
        if (!std::strchr("0123456789ABCDEF", name[i]) || name[i] == '\0') return false;
    return true;
}

void recoverLeftovers(const std::string& library)
{
    std::vector<std::string> leftovers;
    files::forEachEntry(paths::join(library, "*"), [&](const WIN32_FIND_DATAA& entry) {
        if (files::isFolder(entry) && !files::isLink(entry) && isWorkFolderName(entry.cFileName))
            leftovers.push_back(entry.cFileName);
    });
    for (const std::string& name : leftovers) {
        const std::string work = paths::join(library, name);
        win::ScopedHandle lock(openLock(work, OPEN_ALWAYS));
        if (!lock.valid()) continue;  // a live run's, or not ours to touch
        recoverFolder(library, work);
        if (exists(paths::join(work, kOldMap))) continue;
        lock.reset();
        RemoveDirectoryA(work.c_str());
    }
}

// --- WorkFolder ---

WorkFolder::~WorkFolder() { discard(); }

bool WorkFolder::create(const std::string& library, DWORD* error)
{
    library_ = library;
    // Unique enough between two programs started in the same tick; a
    // clash only costs another try.
    DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (int attempt = 0; attempt < 64; ++attempt, seed = seed * 1103515245u + 12345u + GetCurrentThreadId()) {
        char digits[kDigits + 1];
        wsprintfA(digits, "%08lX", static_cast<unsigned long>(seed));
        const std::string path = paths::join(library, std::string(kPrefix) + digits + kSuffix);
        if (!CreateDirectoryA(path.c_str(), nullptr)) {
            if (GetLastError() == ERROR_ALREADY_EXISTS) continue;
            *error = GetLastError();
            return false;
        }
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
        lock_.reset(openLock(path, CREATE_NEW));
        if (!lock_.valid()) {
            // Another run's recovery may have taken the new folder for a
            // leftover in the instant before the lock; it removes it then.
            *error = GetLastError();
            RemoveDirectoryA(path.c_str());
            return false;
        }
        path_ = path;
        if (!CreateDirectoryA(mapFolder().c_str(), nullptr)) {
            *error = GetLastError();
            discard();
            return false;
        }
        return true;
    }
    *error = ERROR_ALREADY_EXISTS;
    return false;
}

std::string WorkFolder::mapFolder() const { return paths::join(path_, kNewMap); }

bool WorkFolder::adoptCopiedFolder(const std::string& copied, DWORD* error)
{
    const std::string way = paths::join(path_, kCopied);
    if (!MoveFileExA(mapFolder().c_str(), way.c_str(), 0) ||
        !MoveFileExA(paths::join(way, copied).c_str(), mapFolder().c_str(), 0)) {
        *error = GetLastError();
        return false;
    }
    step("copy-adopted");
    files::removeTree(way, files::RemoveOptions());
    return true;
}

bool WorkFolder::install(const std::string& asked, bool replace, DWORD* error, std::string* placed)
{
    std::string name = asked;
    std::string target = paths::join(library_, name);
    const DWORD attributes = GetFileAttributesA(target.c_str());
    if (replace && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // An old map that is a link or junction is never moved nor entered:
        // what a move through a link does differs from system to system, and
        // what it leads to is not the map's to give up. The link alone goes;
        // where the system keeps it, the new map takes the next free name.
        replace = false;
        const BOOL removed = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryA(target.c_str())
                                                                     : DeleteFileA(target.c_str());
        if (removed) {
            step("link-removed");
        } else {
            name = nextFreeMapName(library_, asked);
            if (name.empty()) {
                *error = ERROR_ALREADY_EXISTS;
                return false;
            }
            target = paths::join(library_, name);
        }
    }
    const std::string oldMap = paths::join(path_, kOldMap);
    const bool replacing = replace && exists(target);
    if (replacing) {
        if (!writeName(paths::join(path_, kNameFile), name)) {
            *error = GetLastError();
            return false;
        }
        if (!MoveFileExA(target.c_str(), oldMap.c_str(), 0)) {
            *error = GetLastError();
            return false;
        }
        step("old-moved");
    }
    if (!MoveFileExA(mapFolder().c_str(), target.c_str(), 0)) {
        *error = GetLastError();
        if (replacing) MoveFileExA(oldMap.c_str(), target.c_str(), 0);
        return false;
    }
    step("new-moved");
    if (replacing) {
        files::removeTree(oldMap, files::RemoveOptions());
        step("old-removed");
    }
    if (placed) *placed = name;
    return true;
}

// An old map still set aside (it could not be put back, or could not be
// removed after the new one went in) stays with everything beside it for
// recoverLeftovers(), which tells the two cases apart by whether the new
// map is still here.
void WorkFolder::discard()
{
    if (path_.empty()) return;
    if (!exists(paths::join(path_, kOldMap))) {
        files::removeTree(mapFolder(), files::RemoveOptions());
        files::removeTree(paths::join(path_, kCopied), files::RemoveOptions());
        DeleteFileA(paths::join(path_, kNameFile).c_str());
        lock_.reset();
        RemoveDirectoryA(path_.c_str());
    }
    lock_.reset();
    path_.clear();
}

}  // namespace archive
