#include "record/store_aside.h"

#include "common/gbk_path.h"
#include "record/take_out.h"
#include "record/test_seams.h"

namespace record {

namespace {

// An Explorer window may have a file of the store open: the rename is tried
// again meanwhile.
constexpr unsigned kRenameTries = 40;
constexpr DWORD kRenamePollMs = 50;
// Names " 2" to " 999": beyond, something else is wrong.
constexpr unsigned kLastNumber = 999;

// Renames the store beside itself under the first free name: 0, or the
// Windows error of the rename.
DWORD renameAside(const std::string& game, std::string* newPath)
{
    SYSTEMTIME today;
    GetLocalTime(&today);
    const std::string store = storeFolderOf(game);
    for (unsigned number = 1; number <= kLastNumber; ++number) {
        const std::string target = paths::join(game, setAsideName(today, number));
        if (MoveFileExA(store.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
            *newPath = target;
            return 0;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return error;
    }
    return ERROR_ALREADY_EXISTS;
}

}  // namespace

std::string setAsideName(const SYSTEMTIME& date, unsigned number)
{
    char day[16];
    wsprintfA(day, "%04u-%02u-%02u", date.wYear, date.wMonth, date.wDay);
    std::string name = std::string(kStoreName) + "（损坏 " + day + "）";
    if (number > 1) name += " " + std::to_string(number);
    return name;
}

SetAside setAsideStore(const std::string& game)
{
    SetAside result;
    const std::string store = storeFolderOf(game);
    // Held until the store has its new name: the lock lies beside the
    // store, so no other owner can start in it between the look and the
    // rename, whatever the system allows to be renamed.
    StoreLock lock;
    DWORD error = 0;
    switch (lock.take(game, false, &error)) {
    case StoreLock::Result::Taken: break;
    case StoreLock::Result::NoStore:
        result.outcome = SetAsideOutcome::NotDamaged;
        return result;
    case StoreLock::Result::Busy:
        result.outcome = SetAsideOutcome::Busy;
        return result;
    case StoreLock::Result::Failed:
        result.fault = {store, error};
        return result;
    }
    // A file at the store's name is damage of itself. A store is set aside
    // only for damage proven now: a record that cannot be read or checked
    // at the moment is no proof, and whole records whose saved files are
    // what they say are never set aside, whatever the player saw.
    if (!fileAtStore(game)) {
        const StoreContents contents = readStore(game);
        if (!contents.unchecked.empty()) {
            result.outcome = SetAsideOutcome::Unchecked;
            result.fault = contents.unchecked.front();
            return result;
        }
        if (contents.damaged.empty()) {
            std::vector<const LoadRecord*> all;
            for (const LoadRecord& r : contents.records) all.push_back(&r);
            CommandResult check;
            if (checkSavedFiles(Store(game), all, &check)) {
                result.outcome = SetAsideOutcome::NotDamaged;
                return result;
            }
        }
    }
    step("set-aside");
    for (unsigned attempt = 1;; ++attempt) {
        error = renameAside(game, &result.newPath);
        if (!error) break;
        const bool held = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
        if (!held || attempt == kRenameTries) {
            result.fault = {store, error};
            return result;
        }
        Sleep(kRenamePollMs);
    }
    // Shown, so that the player finds it without changing Explorer's view.
    const DWORD attributes = GetFileAttributesA(result.newPath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesA(result.newPath.c_str(), attributes & ~FILE_ATTRIBUTE_HIDDEN);
    result.outcome = SetAsideOutcome::Moved;
    return result;
}

}  // namespace record
