#include "ui/map_commands.h"

#include <windows.h>

#include "app/ending.h"
#include "app/process_state.h"
#include "common/ansi_text.h"
#include "common/child_path.h"
#include "ui/edit_box.h"
#include "ui/folder_tree.h"
#include "ui/map_library.h"
#include "record/install_store.h"
#include "ui/map_list.h"
#include "ui/message.h"
#include "ui/record_commands.h"
#include "ui/shell_ops.h"

namespace ui {

namespace {

constexpr char kDeleteCaption[] = "Brindlow提示！";
constexpr char kNothingSelected[] = "请选中一个地图文件！";

void reportNothingSelected() { showMessage(kNothingSelected, MB_ICONINFORMATION, kDeleteCaption); }

// The common tail of the two folder choices. A cancelled browser leaves the
// box alone and takes whatever the user typed into it.
bool chooseFolder(const char* prompt, std::string& folder, Role edit)
{
    const std::string chosen = browseForFolder(prompt);
    folder = chosen;
    if (chosen.empty()) {
        folder = editText(edit);
        return false;
    }
    setEditText(edit, chosen);
    return true;
}

}  // namespace

std::string selectedMapName() { return maplist::text(maplist::selection()); }

bool isMapName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && !text::hasPathSeparator(name);
}

std::string selectedMapPath()
{
    const std::string& library = listedLibrary();
    const std::string entry = selectedMapName();
    if (library.empty() || !isMapName(entry)) return std::string();
    return text::childPath(library, entry);
}

void loadSelectedMap()
{
    const std::string map = selectedMapPath();
    if (map.empty()) {
        reportNothingSelected();
        return;
    }
    // An empty game folder would make the destination the drive root.
    if (app::gameDir.empty()) {
        showMessage("请先设置流星目录！", MB_OK);
        return;
    }
    // Loading a map again takes its earlier load out first, so it becomes
    // the newest; what that cannot put back stays recorded under the
    // earlier load.
    const std::string name = selectedMapName();
    record::takeOutMap(app::gameDir, name);
    record::PendingLoad pending;
    record::LoadRefusal refusal;
    if (!record::beginLoad(app::gameDir, map, name, &pending, &refusal)) {
        showMessage(refusalText(refusal), MB_ICONWARNING);
        return;
    }
    const bool copied = copyWithShellProgress(app::gameDir + "\\", {map + "\\*"});
    // Also after a cancelled or failed copy: what it wrote can be taken out.
    record::finishLoad(pending);
    if (copied) showMessage("已载入地图！", MB_OK);
}

void deleteSelectedMap()
{
    const std::string map = selectedMapPath();
    if (map.empty()) {
        reportNothingSelected();
    } else {
        const std::string entry = selectedMapName();
        const MessageAnswer answer = showMessage("是否删除" + entry + "？", MB_YESNO, kDeleteCaption);
        if (answer == MessageAnswer::Yes && deleteFolderTree(map))
            showMessage("地图" + entry + "已删除！", MB_ICONINFORMATION, kDeleteCaption);
    }
    refreshMapList();
}

void openSelectedMapFolder()
{
    const std::string map = selectedMapPath();
    if (map.empty()) return;
    // "open" on anything but a folder would run or open a file.
    const DWORD attributes = GetFileAttributesA(map.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    openWithShell(map);
}

void chooseGameDir() { chooseFolder("请选择流星目录", app::gameDir, Role::gameDirEdit); }

void chooseMapDir()
{
    // The list follows the library just chosen.
    if (chooseFolder("请选择地图目录", app::mapDir, Role::mapDirEdit)) refreshMapList();
}

void exitProgram() { app::endProgram(); }

}  // namespace ui
