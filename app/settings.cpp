#include "app/settings.h"

#include <windows.h>

#include <vector>

#include "app/process_state.h"

namespace app {

namespace {
constexpr DWORD kValueBufferSize = 10240;
}  // namespace

std::string settingsPath() { return exeDir + "\\DTconfig.ini"; }

std::string readFolderSetting(const char* key)
{
    std::vector<char> buffer(kValueBufferSize, '\0');
    GetPrivateProfileStringA(kSettingsSection, key, nullptr, buffer.data(), kValueBufferSize,
                             settingsPath().c_str());
    return std::string(buffer.data());
}

DWORD writeFolderSetting(const char* key, const std::string& value)
{
    if (WritePrivateProfileStringA(kSettingsSection, key, value.c_str(), settingsPath().c_str())) return 0;
    const DWORD error = GetLastError();
    return error ? error : ERROR_WRITE_FAULT;
}

namespace {

const char* keyOf(ui::Folder folder) { return folder == ui::Folder::game ? kGameDirKey : kMapDirKey; }

std::string readStoredFolder(ui::Folder folder) { return readFolderSetting(keyOf(folder)); }

DWORD writeStoredFolder(ui::Folder folder, const std::string& text) { return writeFolderSetting(keyOf(folder), text); }

std::string settingsFolder() { return exeDir; }

}  // namespace

ui::FolderStore settingsFileStore() { return {readStoredFolder, writeStoredFolder, settingsFolder}; }

}  // namespace app
