// The two folders the window works with, and keeping them between runs.
//
// The window owns the folder texts: its edit boxes show them, its commands
// read them, and typing or choosing a folder changes them. Where they are
// kept between runs is not the window's business: start-up hands it a
// FolderStore (the program's settings file), and until then nothing is
// read or written.
#pragma once

#include <string>

namespace ui {

// The game folder and the map library folder in use; empty for none.
extern std::string gameDir;
extern std::string mapDir;

enum class Folder { game, library };

struct FolderStore {
    std::string (*read)(Folder folder);
    void (*write)(Folder folder, const std::string& text);
};
void useFolderStore(const FolderStore& store);

// First step of the main window's creation: reads both folders, fills both
// edit boxes (whose text-changed handlers write them back at once) and takes
// the boxes' texts as the folders.
void restoreFolders();

// Text-changed handlers of gameDirEdit and mapDirEdit: store the box's whole
// text and make it the folder in use at once (an empty box means no folder),
// so a map is never installed into a folder the window no longer shows.
void saveGameDirSetting();
void saveMapDirSetting();

}  // namespace ui
