/*
 * Wraps the shell's copy operation and its folder browser. Each copy entry point turns its path
 * lists into double-NUL lists and runs one SHFileOperationA with its own flags.
 * ProgramWindowsGuard keeps the program's windows disabled while the shell's dialog runs.
 */
#include "ui/commands/shell_ops.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "common/scoped_shell.h"
#include "ui/boxes/program_windows_guard.h"

namespace ui {

namespace {

// The shell's list form: every item followed by its NUL, and one more NUL.
std::string doubleNulList(const std::vector<std::string>& items)
{
    std::string list;
    for (const std::string& item : items) {
        // An empty item is skipped because its NUL would make a double NUL and end the list early.
        if (item.empty()) continue;
        list += item;
        list += '\0';
    }
    // With no item left the result stays empty. runShellCopy treats that as nothing to copy and
    // returns false without calling the shell.
    if (list.empty()) return list;
    list += '\0';
    return list;
}

// Both lists in the shell's form. No FOF_ flag but `flags`: the shell shows
// its progress, asks its questions and reports its errors itself.
bool runShellCopy(const std::string& from, const std::string& to, FILEOP_FLAGS flags)
{
    if (from.empty() || to.empty()) return false;
    SHFILEOPSTRUCTA op = {};
    op.hwnd = nullptr;
    op.wFunc = FO_COPY;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    op.fFlags = flags;
    int result;
    {
        ProgramWindowsGuard guard;
        result = SHFileOperationA(&op);
    }
    // A nonzero result counts as failure, and so does any operation the user aborted. A declined
    // replace therefore also gives false.
    return result == 0 && !op.fAnyOperationsAborted;
}

}  // namespace

bool copyWithShellProgress(const std::string& destination, const std::vector<std::string>& sources)
{
    return runShellCopy(doubleNulList(sources), doubleNulList({destination}), 0);
}

bool copyQuietly(const std::string& destination, const std::vector<std::string>& sources)
{
    return runShellCopy(doubleNulList(sources), doubleNulList({destination}),
                        FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR);
}

bool copyEachWithShellProgress(const std::vector<std::string>& sources, const std::vector<std::string>& destinations)
{
    if (sources.size() != destinations.size()) return false;
    return runShellCopy(doubleNulList(sources), doubleNulList(destinations), FOF_MULTIDESTFILES);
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
    if (!items.get()) return std::string();
    // pszDisplayName received the display name, not a path. Only the file-system path is returned,
    // and a choice that has none gives the empty text.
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
