#include "ui/commands/folder_settings.h"

#include "common/system_reason.h"
#include "ui/boxes/message_box.h"
#include "ui/commands/protected_folder.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/window_handles.h"

namespace ui {

namespace {

FolderStore g_store = {nullptr, nullptr, nullptr};

// Every keystroke writes the store, so a store that cannot be written
// would otherwise say so per keystroke: once a run is enough.
enum class Unsaved { none, pending, told };
Unsaved g_unsaved = Unsaved::none;
DWORD g_unsavedError = 0;

std::string readStored(Folder folder) { return g_store.read ? g_store.read(folder) : std::string(); }

void tellUnsaved(DWORD error)
{
    g_unsaved = Unsaved::told;
    const std::string place = g_store.place ? g_store.place() : std::string();
    const std::string outcome = "无法保存设置：DTconfig.ini写不进这个文件夹。流星目录和地图目录这次照常使用，"
                                "但下次启动时不会恢复。";
    if (deniedByWindows(error)) {
        offerAdministratorRun(place, outcome,
                              "建议把Quenmark放在Program Files以外、只属于它自己的文件夹中（例如D:\\Quenmark），"
                              "不用管理员身份也能保存设置。");
        return;
    }
    showMessage(outcome + "\r\n文件夹：" + place + "\r\n原因：" + text::systemReason(error), MB_ICONWARNING);
}

void writeStored(Folder folder, const std::string& text)
{
    if (!g_store.write) return;
    const DWORD error = g_store.write(folder, text);
    if (!error || g_unsaved != Unsaved::none) return;
    // A box during the window's creation would come before the window.
    HWND window = mainWindow();
    if (!window || !IsWindowVisible(window)) {
        g_unsaved = Unsaved::pending;
        g_unsavedError = error;
        return;
    }
    tellUnsaved(error);
}

void saveBox(Role box, Folder folder, std::string& inUse)
{
    const std::string text = editText(box);
    // In use before a box about the write can show.
    inUse = text;
    writeStored(folder, text);
}

}  // namespace

void useFolderStore(const FolderStore& store) { g_store = store; }

std::string settingsFolder() { return g_store.place ? g_store.place() : std::string(); }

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

void tellUnsavedSettings()
{
    if (g_unsaved == Unsaved::pending) tellUnsaved(g_unsavedError);
}

}  // namespace ui
