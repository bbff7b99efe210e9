// Recovery: what the next owner of a store does before its own command,
// completing every step that a killed or stopped run left half-done, so
// that each record again says what the game folder and the store hold.
#pragma once

#include <string>

#include "record/outcomes.h"
#include "record/store.h"

namespace record {

// The loads a take-out is about to take out: every one, or those of a map.
struct TakeOutTarget {
    bool all = false;
    std::string map;
};

// Completes every half-done step of the store's records (see recover() in
// install_store.h), after giving records of version 2 the prints of their
// saved files. A load whose record cannot be settled for a full disk is,
// when `target` takes it out, first undone as far as its record and the
// bytes prove (full_disk_undo.h), without a write, so that its take-out
// can run.
[[nodiscard]] bool completeRecords(const Store& store, StoreContents& contents, CommandResult* out,
                                   const TakeOutTarget* target = nullptr);

}  // namespace record
