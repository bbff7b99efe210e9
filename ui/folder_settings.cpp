#include "ui/folder_settings.h"

#include "ui/edit_box.h"

namespace ui {

std::string gameDir;
std::string mapDir;

namespace {

FolderStore g_store = {nullptr, nullptr};

std::string readStored(Folder folder) { return g_store.read ? g_store.read(folder) : std::string(); }

void writeStored(Folder folder, const std::string& text)
{
    if (g_store.write) g_store.write(folder, text);
}

void saveBox(Role box, Folder folder, std::string& inUse)
{
    const std::string text = editText(box);
    writeStored(folder, text);
    inUse = text;
}

}  // namespace

void useFolderStore(const FolderStore& store) { g_store = store; }

// Both folders are read before either is written back: the settings file
// is rewritten whole on a write, and in a damaged file (a key holding a
// NUL, a section twice) the rewritten file can mean something else for the
// other key.
void restoreFolders()
{
    const std::string game = readStored(Folder::game);
    const std::string library = readStored(Folder::library);
    setEditText(Role::gameDirEdit, game);
    setEditText(Role::mapDirEdit, library);
    const std::string gameBox = editText(Role::gameDirEdit);
    if (!gameBox.empty()) gameDir = gameBox;
    const std::string libraryBox = editText(Role::mapDirEdit);
    if (!libraryBox.empty()) mapDir = libraryBox;
}

void saveGameDirSetting() { saveBox(Role::gameDirEdit, Folder::game, gameDir); }

void saveMapDirSetting() { saveBox(Role::mapDirEdit, Folder::library, mapDir); }

}  // namespace ui
