/*
 * Wraps three shell calls: a copy that shows the shell's own progress and prompts, a folder
 * picker, and opening a path with its associated program. The copy and the picker run inside a
 * ProgramWindowsGuard, and the picker takes its owner window from that guard.
 */
#include "ui/shell_ops.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "common/scoped_shell.h"
#include "ui/program_windows_guard.h"

namespace ui {

namespace {

// The shell's list form: every item followed by its NUL, and one more NUL.
std::string doubleNulList(const std::vector<std::string>& items)
{
    std::string list;
    for (const std::string& item : items) {
        // Empty items are skipped, because an empty entry would put two NULs together and end the
        // list early.
        if (item.empty()) continue;
        list += item;
        list += '\0';
    }
    // With no usable item the result stays empty, which copyWithShellProgress reads as nothing to
    // copy; {"a","","b"} gives "a\0b\0\0".
    if (list.empty()) return list;
    list += '\0';
    return list;
}

}  // namespace

bool copyWithShellProgress(const std::string& destination, const std::vector<std::string>& sources)
{
    const std::string from = doubleNulList(sources);
    if (from.empty()) return false;
    std::string to = destination;
    // pTo needs the same double NUL ending; here it holds the one destination folder.
    to += '\0';
    to += '\0';

    SHFILEOPSTRUCTA op = {};
    op.hwnd = nullptr;
    op.wFunc = FO_COPY;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    op.fFlags = 0;
    int result;
    {
        ProgramWindowsGuard guard;
        result = SHFileOperationA(&op);
    }
    // The copy counts as done only when the call returns 0 and no part of it was cancelled.
    return result == 0 && !op.fAnyOperationsAborted;
}

std::string browseForFolder(const std::string& prompt)
{
    char path[MAX_PATH] = {};
    BROWSEINFOA bi = {};
    bi.pidlRoot = nullptr;
    bi.pszDisplayName = path;
    bi.lpszTitle = prompt.c_str();
    bi.ulFlags = BIF_EDITBOX;
    LPITEMIDLIST chosen;
    {
        ProgramWindowsGuard guard;
        bi.hwndOwner = guard.activeWindow();
        chosen = SHBrowseForFolderA(&bi);
    }
    win::ScopedItemList items(chosen);
    // Null means the picker was cancelled, returned as an empty string.
    if (!items.get()) return std::string();
    // The buffer held only the display name, so it is cleared before the full path is read into
    // it.
    path[0] = '\0';
    if (!SHGetPathFromIDListA(items.get(), path)) return std::string();
    return path;
}

void openWithShell(const std::string& path)
{
    HWND owner = FindWindowExA(nullptr, nullptr, nullptr, "Microsoft Internet Explorer");
    ShellExecuteA(owner, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace ui
