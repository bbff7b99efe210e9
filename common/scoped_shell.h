// RAII for memory the shell hands out.
#pragma once

#include <windows.h>
#include <shlobj.h>

namespace win {

// An item-id list returned by the shell (SHBrowseForFolderA and friends),
// freed with the shell's own allocator.
class ScopedItemList {
public:
    explicit ScopedItemList(LPITEMIDLIST list) : list_(list) {}
    ~ScopedItemList()
    {
        if (!list_) return;
        IMalloc* allocator = nullptr;
        if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator) {
            allocator->Free(list_);
            allocator->Release();
        }
    }
    ScopedItemList(const ScopedItemList&) = delete;
    ScopedItemList& operator=(const ScopedItemList&) = delete;
    LPITEMIDLIST get() const { return list_; }

private:
    LPITEMIDLIST list_;
};

}  // namespace win
