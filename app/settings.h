// The settings file "DTconfig.ini" beside the executable: the game folder
// and the map library folder, restored at start and written through on
// every change of their edit boxes.
#pragma once

#include <string>

namespace app {

// exeDir + "\DTconfig.ini".
std::string settingsPath();

// Reads one key of the section "目录": the empty text when the file, the
// section or the key is missing; at most 10239 bytes.
std::string readFolderSetting(const char* key);
void writeFolderSetting(const char* key, const std::string& value);

constexpr char kSettingsSection[] = "目录";
constexpr char kGameDirKey[] = "目录";
constexpr char kMapDirKey[] = "地图";

// First step of the main window's creation: fills both edit boxes (which
// writes both keys back at once) and the two folders.
void restoreFolders();

// Text-changed handlers of gameDirEdit and mapDirEdit: write the box's whole
// text under its key, and make it the folder in use at once (an empty box
// means no folder).
void saveGameDirSetting();
void saveMapDirSetting();

}  // namespace app
