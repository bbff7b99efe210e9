#include "ui/commands/protected_folder.h"

#include <shellapi.h>

#include "common/gbk_path.h"
#include "common/scoped_win.h"
#include "common/system_reason.h"
#include "ui/boxes/message_box.h"
#include "ui/commands/map_commands.h"
#include "ui/controls/window_handles.h"

namespace ui {

namespace {

DWORD runWithShell(const ShellRequest& request)
{
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof(info);
    // No shell error boxes: a declined prompt is the player's answer, and
    // any other failure gets the program's own box.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    // The elevation prompt comes to the front over the program's window.
    info.hwnd = mainWindow();
    info.lpVerb = request.verb.c_str();
    info.lpFile = request.file.c_str();
    info.lpParameters = request.parameters.empty() ? nullptr : request.parameters.c_str();
    info.lpDirectory = request.directory.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExA(&info)) return 0;
    const DWORD error = GetLastError();
    return error ? error : ERROR_ACCESS_DENIED;
}

ShellRunner g_runner = nullptr;

std::string ownProgram()
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return length && length < MAX_PATH ? std::string(path, length) : std::string();
}

std::string workingFolder()
{
    char folder[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
    return length && length < MAX_PATH ? std::string(folder, length) : std::string();
}

void relaunchAsAdministrator()
{
    // The program takes no arguments; its working folder is its own
    // folder, which the new copy makes current again anyway.
    const ShellRequest request = {"runas", ownProgram(), std::string(), workingFolder()};
    const DWORD error = (g_runner ? g_runner : runWithShell)(request);
    if (!error) {
        // Two copies must not work on one folder: the new one takes over.
        exitProgram();
        return;
    }
    if (error != ERROR_CANCELLED)
        showMessage("无法以管理员身份启动Quenmark。\r\n原因：" + text::systemReason(error), MB_ICONWARNING);
}

}  // namespace

bool deniedByWindows(DWORD error) { return error == ERROR_ACCESS_DENIED; }

bool folderRefuses(const std::string& path)
{
    std::string folder = path;
    for (;;) {
        const DWORD attributes = GetFileAttributesA(folder.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) break;
        const std::string above = paths::parent(folder);
        if (above.empty() || above == folder) return false;
        folder = above;
    }
    // A hidden file that goes when its handle closes, named for this
    // process, so two probes never meet and a killed run leaves nothing.
    static LONG s_probes = 0;
    const std::string probe = paths::join(folder, "~Quenmark试写-" + std::to_string(GetCurrentProcessId()) + "-" +
                                                      std::to_string(InterlockedIncrement(&s_probes)) + ".tmp");
    const HANDLE made = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    const DWORD error = made == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    const win::ScopedHandle file(made);
    return error == ERROR_ACCESS_DENIED;
}

void offerAdministratorRun(const std::string& folder, const std::string& outcome, const std::string& advice)
{
    std::string question = "Windows保护着这个文件夹，拒绝了Quenmark的访问：\r\n" + folder + "\r\n\r\n" + outcome;
    if (!advice.empty()) question += "\r\n\r\n" + advice;
    question +=
        "\r\n\r\n以管理员身份运行的Quenmark可以访问它。是否以管理员身份重新启动Quenmark？\r\n"
        "选“是”：Windows会先请您确认，然后Quenmark重新启动，这个窗口关闭；请在新窗口中再做一次刚才的操作。\r\n"
        "选“否”：一切保持现状。";
    if (showMessage(question, MB_YESNO | MB_ICONWARNING) == MessageAnswer::Yes) relaunchAsAdministrator();
}

void useShellRunner(ShellRunner runner) { g_runner = runner; }

}  // namespace ui
