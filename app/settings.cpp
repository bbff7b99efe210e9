#include "app/settings.h"

#include <windows.h>

#include <vector>

#include "app/process_state.h"
#include "ui/edit_box.h"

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

// Both keys are read before either is written back: the system rewrites the
// whole file on a write, and in a damaged file (a key holding a NUL, a
// section twice) the rewritten file can mean something else for the other
// key.
void restoreFolders()
{
    const std::string gameSetting = readFolderSetting(kGameDirKey);
    const std::string mapSetting = readFolderSetting(kMapDirKey);
    ui::setEditText(ui::Role::gameDirEdit, gameSetting);
    ui::setEditText(ui::Role::mapDirEdit, mapSetting);
    const std::string game = ui::editText(ui::Role::gameDirEdit);
    if (!game.empty()) gameDir = game;
    const std::string maps = ui::editText(ui::Role::mapDirEdit);
    if (!maps.empty()) mapDir = maps;
}

// A folder typed into a box takes effect at once, so a map is never
// installed into a folder the window no longer shows.
void saveGameDirSetting()
{
    const std::string text = ui::editText(ui::Role::gameDirEdit);
    writeFolderSetting(kGameDirKey, text);
    gameDir = text;
}

void saveMapDirSetting()
{
    const std::string text = ui::editText(ui::Role::mapDirEdit);
    writeFolderSetting(kMapDirKey, text);
    mapDir = text;
}

}  // namespace app
