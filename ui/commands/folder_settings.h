// The two folders the window works with (ui/controls/current_folders.h):
// choosing them, and keeping them between runs. Where they are
// kept between runs is not the window's business: start-up hands it a
// FolderStore (the program's settings file), and until then nothing is
// read or written.
#pragma once

#include <windows.h>

#include <string>

#include "ui/controls/current_folders.h"

namespace ui {

enum class Folder { game, library };

struct FolderStore {
    std::string (*read)(Folder folder);
    // 0 when written, else the Windows error.
    DWORD (*write)(Folder folder, const std::string& text);
    // The folder the store is kept in, for telling the player.
    std::string (*place)();
};
void useFolderStore(const FolderStore& store);

// The folder the store is kept in (the settings file's), where the
// program's other small files sit beside it; empty before start-up hands
// the window its store.
std::string settingsFolder();

// First step of the main window's creation: reads both folders, fills both
// edit boxes (whose text-changed handlers write them back at once) and takes
// the boxes' texts as the folders.
void restoreFolders();

// Text-changed handlers of gameDirEdit and mapDirEdit: store the box's whole
// text and make it the folder in use at once (an empty box means no folder),
// so a map is never installed into a folder the window no longer shows.
// A store that cannot be written is told once per run, not per keystroke:
// at once while the window is shown, else by tellUnsavedSettings.
void saveGameDirSetting();
void saveMapDirSetting();

// Tells, once the window is up, that the folders restored at start-up
// could not be written back (the program's folder is protected, say).
void tellUnsavedSettings();

}  // namespace ui
