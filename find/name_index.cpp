/*
 * Keeps every added name's characters back to back in units_, with starts_ marking where each name
 * begins, so matches hands Query::matches just one name's slice and search walks the list round
 * from a starting name, counting every match and noting the first one met.
 */
#include "find/name_index.h"

namespace find {

void NameIndex::clear()
{
    units_.clear();
    // starts_ keeps its leading 0, so size() stays one less than its entries and is 0 after
    // clearing.
    starts_.assign(1, 0);
}

void NameIndex::reserve(int names, size_t characters)
{
    starts_.reserve(static_cast<size_t>(names) + 1);
    units_.reserve(characters);
}

void NameIndex::add(const char* name, size_t length)
{
    appendNameUnits(name, length, &units_);
    starts_.push_back(static_cast<uint32_t>(units_.size()));
}

bool NameIndex::matches(int index, const Query& query) const
{
    if (index < 0 || index >= size()) return false;
    const uint32_t begin = starts_[index];
    return query.matches(units_.data() + begin, starts_[index + 1] - begin);
}

Found NameIndex::search(const Query& query, int from, bool backward) const
{
    Found found;
    const int n = size();
    if (n == 0) return found;
    if (from < 0 || from >= n) from = backward ? n - 1 : 0;
    const int step = backward ? n - 1 : 1;  // n - 1 steps back by one modulo n
    // Each name is visited exactly once: with n = 5, from = 1 and backward, step 4 gives 1, 0, 4,
    // 3, 2.
    for (int seen = 0, index = from; seen < n; ++seen, index = (index + step) % n) {
        if (!matches(index, query)) continue;
        if (found.count++ == 0) found.index = index;
    }
    return found;
}

}  // namespace find
