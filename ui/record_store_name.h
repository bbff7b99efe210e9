// The install record keeps its store (record::kStoreName) inside the game
// folder, and a player may point the map library at that very folder: the
// store then sits among the maps but is never one. A listing or a typed path
// may show it by its short (8.3) name as well, so both names count.
#pragma once

#include <string>
#include <utility>

#include "common/non_copyable.h"

namespace ui {

// Tells the store among the entries of one listing of `folder`. A name is
// the store's when it equals the store's name (case aside) or the store's
// short name. That short name is looked up once, and only when an entry
// may be a short name (at most 12 bytes, a "~" of its own): a look-up per
// entry would make a library of thousands of such names take seconds.
class RecordStoreFilter : NonCopyable {
public:
    explicit RecordStoreFilter(std::string folder) : folder_(std::move(folder)) {}
    bool isStore(const char* name);

private:
    std::string folder_;
    bool shortNameKnown_ = false;
    std::string shortName_;  // empty: no store, or it has no other name
};

// True when the full path names the store: its last name is the store's as
// the system reads it, or its long name's last name is.
bool isRecordStore(const std::string& path);

// What a command says when asked to act on the store.
std::string recordStoreRefusal();

// For the map commands, before they act on `mapPath`: when it names the
// store, says so in a warning box and returns true.
bool refuseRecordStore(const std::string& mapPath);

}  // namespace ui
