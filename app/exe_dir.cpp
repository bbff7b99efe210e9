#include "app/exe_dir.h"

#include <windows.h>

namespace app {

std::string folderOfPath(const char* path)
{
    const char* lastSeparator = nullptr;
    for (const char* p = path; *p; p = CharNextExA(CP_ACP, p, 0)) {
        if (*p == '\\') lastSeparator = p;
    }
    if (!lastSeparator) return std::string();
    return std::string(path, lastSeparator);
}

std::string executableFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return folderOfPath(path);
}

std::string currentDirectoryFor(const std::string& folder)
{
    if (folder.size() == 2 && folder[1] == ':') return folder + "\\";
    return folder;
}

}  // namespace app
