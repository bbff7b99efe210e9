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

void writeFolderSetting(const char* key, const std::string& value)
{
    WritePrivateProfileStringA(kSettingsSection, key, value.c_str(), settingsPath().c_str());
}

namespace {

const char* keyOf(ui::Folder folder) { return folder == ui::Folder::game ? kGameDirKey : kMapDirKey; }

std::string readStoredFolder(ui::Folder folder) { return readFolderSetting(keyOf(folder)); }

void writeStoredFolder(ui::Folder folder, const std::string& text) { writeFolderSetting(keyOf(folder), text); }

}  // namespace

ui::FolderStore settingsFileStore() { return {readStoredFolder, writeStoredFolder}; }

}  // namespace app
