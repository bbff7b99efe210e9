/*
 * Builds in global memory the drop handle that a WM_DROPFILES message carries, for tests that drop
 * files on a window.
 */
#include "support/drops.h"

#include <shlobj.h>

#include <cstring>

namespace testing_support {

HDROP makeDrop(const std::vector<std::string>& paths, POINT point)
{
    std::string list;
    for (const std::string& path : paths) list += path + '\0';
    list += '\0';
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size());
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    // The paths start right after the header; GMEM_ZEROINIT has already zeroed the fields not set
    // here. An empty list gives one NUL and no files.
    header->pFiles = sizeof(DROPFILES);
    header->pt = point;
    header->fNC = FALSE;
    header->fWide = FALSE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), list.size());
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

}  // namespace testing_support
