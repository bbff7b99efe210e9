// RAII for memory the shell hands out.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include "common/scoped_win.h"

namespace win {

// Frees an item-id list with the shell's own allocator.
inline void freeItemList(LPITEMIDLIST list)
{
    IMalloc* allocator = nullptr;
    if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator) {
        allocator->Free(list);
        allocator->Release();
    }
}

// An item-id list returned by the shell (SHBrowseForFolderA and friends).
using ScopedItemList = Scoped<LPITEMIDLIST, freeItemList>;

}  // namespace win
