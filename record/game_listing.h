// The game folder's items as their folders list them, for a load's plan.
// Under Wine a look-up of one name searches its whole folder, so a map of
// ten thousand files over a full game folder would search each folder once
// per file: each folder is listed once instead, and its names (long and
// short) are kept, folded for case as the file system folds them.
#pragma once

#include <string>
#include <unordered_map>

#include "common/non_copyable.h"
#include "record/file_stamp.h"

namespace record {

class GameListing : NonCopyable {
public:
    explicit GameListing(std::string game) : game_(std::move(game)) {}

    // As listedStampOf(game + "\\" + relative, longName). A path with a
    // name the system trims of dots or spaces, or one too long for a
    // listing to name, is looked up on its own, as listedStampOf does.
    Stamp stampOf(const std::string& relative, std::string* longName);

private:
    struct Item {
        Stamp stamp;
        std::string longName;
    };
    struct Folder {
        Stamp missing;  // not exists: why the folder cannot be listed
        std::unordered_map<std::string, Item> items;  // by folded long and short name
    };

    const Folder& listed(const std::string& relativeFolder);

    std::string game_;
    std::unordered_map<std::string, Folder> folders_;  // by folded relative path
};

}  // namespace record
