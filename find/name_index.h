// The names of a list prepared once for many queries: every name's
// characters (find::Unit) in one array, so that a keystroke runs through
// thousands of names without reading the list or folding anything again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "find/map_query.h"

namespace find {

// What a search found: the first matching name met (-1 when none
// matches) and how many names match in all.
struct Found {
    int index = -1;
    int count = 0;
};

class NameIndex {
public:
    // Keeps the memory: the same list is read again after each change.
    void clear();
    void reserve(int names, size_t characters);
    // Appends a name of `length` GBK bytes as the next index.
    void add(const char* name, size_t length);
    int size() const { return static_cast<int>(starts_.size()) - 1; }

    bool matches(int index, const Query& query) const;
    // Looks at every name once, starting at `from` and going forward (or
    // backward) round the list, in one pass that also counts the matches.
    // A `from` outside the list starts at the first name (or the last).
    Found search(const Query& query, int from, bool backward) const;

private:
    std::vector<Unit> units_;
    // Where each name's characters start in units_; one more entry than
    // there are names, so that a name ends where the next one starts.
    std::vector<uint32_t> starts_{0};
};

}  // namespace find
