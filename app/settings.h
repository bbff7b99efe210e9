// The settings file "DTconfig.ini" beside the executable: where the window's
// game folder and map library folder are kept between runs. Start-up hands
// the window this file as its folder store.
#pragma once

#include <windows.h>

#include <string>

#include "ui/commands/folder_settings.h"

namespace app {

// exeDir + "\DTconfig.ini".
std::string settingsPath();

// Reads one key of the section "目录": the empty text when the file, the
// section or the key is missing; at most 10239 bytes.
std::string readFolderSetting(const char* key);
// 0 when written, else the Windows error.
DWORD writeFolderSetting(const char* key, const std::string& value);

constexpr char kSettingsSection[] = "目录";
constexpr char kGameDirKey[] = "目录";
constexpr char kMapDirKey[] = "地图";

// The window's folder store over this file (ui::useFolderStore).
ui::FolderStore settingsFileStore();

}  // namespace app
