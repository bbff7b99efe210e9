// The install record keeps its store (record::kStoreName) inside the game
// folder, and a player may point the map library at that very folder: the
// store then sits among the maps but is never one, and neither is a store
// set aside ("Quenmark备份（损坏 …）"): no name that begins with the store's
// is a map (record::beginsWithStoreName). A listing or a typed path may
// show such a folder by its short (8.3) name as well, so both names count.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/non_copyable.h"

namespace ui {

// Tells the stores among the entries of one listing of `folder`. A name is
// a store's when it begins with the store's name (case aside) or is the
// short name of a folder whose name does. Those short names are listed
// once, and only when an entry may be a short name (at most 12 bytes, a
// "~" of its own): a look-up per entry would make a library of thousands of
// such names take seconds.
class RecordStoreFilter : NonCopyable {
public:
    explicit RecordStoreFilter(std::string folder) : folder_(std::move(folder)) {}
    bool isStore(const char* name);

private:
    std::string folder_;
    bool shortNamesKnown_ = false;
    std::vector<std::string> shortNames_;
};

// True when the full path names a store: its last name begins with the
// store's as the system reads it, or its long name's last name does.
bool isRecordStore(const std::string& path);

// What a command says when asked to act on the store of that name.
std::string recordStoreRefusal(const std::string& name);
std::string recordStoreRefusal();

// For the map commands, before they act on `mapPath`: when it names a
// store, says so in a warning box and returns true.
bool refuseRecordStore(const std::string& mapPath);

}  // namespace ui
