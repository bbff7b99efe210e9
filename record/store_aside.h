// The way on from a damaged store (StoreContents::damaged, or a file
// standing at the store's name): the store is set aside as it is, renamed
// inside the game folder and no longer hidden, so that the player can see
// it and copy back what it saved. Nothing in it is deleted or changed. The
// game folder then has no store, and the next load starts a new one; the
// loads the old store recorded can no longer be taken out by the program.
#pragma once

#include <windows.h>

#include <string>

#include "record/store.h"

namespace record {

// The name the store gets: "Quenmark备份（损坏 YYYY-MM-DD）", the local date,
// with " 2", " 3", ... after it when that name is taken.
std::string setAsideName(const SYSTEMTIME& date, unsigned number);

enum class SetAsideOutcome {
    Moved,       // newPath now holds the store
    NotDamaged,  // the store is whole, or there is none: nothing was done
    Busy,        // another Quenmark owns the store: nothing was done
    Unchecked,   // a record cannot be read or checked now (fault says
                 // which and why): no proof of damage, nothing was done
    Failed,      // fault says what failed; nothing was moved
};

struct SetAside {
    SetAsideOutcome outcome = SetAsideOutcome::Failed;
    std::string newPath;
    StoreFault fault;
};

// Sets the store of `game` aside, once its owner sees it damaged: the lock
// (beside the store) is taken to look and held through the rename.
[[nodiscard]] SetAside setAsideStore(const std::string& game);

}  // namespace record
