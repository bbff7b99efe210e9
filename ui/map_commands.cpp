#include "ui/map_commands.h"

#include <windows.h>

#include "common/ansi_text.h"
#include "common/child_path.h"
#include "common/folder_listing.h"
#include "common/folder_tree.h"
#include "record/install_store.h"
#include "ui/edit_box.h"
#include "ui/folder_settings.h"
#include "ui/map_library.h"
#include "ui/map_list.h"
#include "ui/message_box.h"
#include "ui/record_commands.h"
#include "ui/record_store_name.h"
#include "ui/shell_ops.h"

namespace ui {

namespace {

constexpr char kDeleteCaption[] = "Brindlow提示！";
constexpr char kNothingSelected[] = "请选中一个地图文件！";

void reportNothingSelected() { showMessage(kNothingSelected, MB_ICONINFORMATION, kDeleteCaption); }

// A map whose name ends in a dot or a space, with no short name to hand the
// shell: the shell would act on its twin without the dot or space.
void reportNoShellForm()
{
    showMessage("这个地图文件夹的名字以点或空格结尾，系统的复制和打开无法处理它，请把它改名后再试。", MB_ICONWARNING);
}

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

// The list may still show a library other than the one now in the box
// (typed but not yet re-read; mapDir follows the box): then the question
// says which one it is.
std::string deleteQuestion(const std::string& entry)
{
    const std::string question = "是否删除" + entry + "？";
    const std::string& library = listedLibrary();
    if (text::sameName(library, mapDir)) return question;
    return question + "\r\n它在列表所列的地图目录" + library + "中，不是输入框中的目录。";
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
    if (gameDir.empty()) {
        showMessage("请先设置流星目录！", MB_OK);
        return;
    }
    const std::string forShell = text::shellPath(map);
    if (forShell.empty()) {
        reportNoShellForm();
        return;
    }
    if (refuseRecordStore(map)) return;
    const std::string name = selectedMapName();
    const record::LoadResult result = record::loadMap(
        gameDir, map, name, [&] { return copyWithShellProgress(gameDir + "\\", {forShell + "\\*"}); });
    switch (result.outcome) {
    case record::LoadResult::Outcome::Refused:
        reportRefusedLoad(result.refusal, result.gameChanged, map);
        break;
    case record::LoadResult::Outcome::Copied:
        showMessage("已载入地图！", MB_OK);
        break;
    case record::LoadResult::Outcome::CopyFailed:
        break;
    case record::LoadResult::Outcome::Unrecorded:
        showMessage(unrecordedLoadText(result.fault), MB_ICONWARNING);
        break;
    }
}

void deleteSelectedMap()
{
    const std::string map = selectedMapPath();
    if (map.empty()) {
        reportNothingSelected();
    } else if (!refuseRecordStore(map)) {
        const std::string entry = selectedMapName();
        const MessageAnswer answer = showMessage(deleteQuestion(entry), MB_YESNO, kDeleteCaption);
        if (answer == MessageAnswer::Yes && files::deleteFolderTree(map))
            showMessage("地图" + entry + "已删除！", MB_ICONINFORMATION, kDeleteCaption);
    }
    refreshMapList();
}

void openSelectedMapFolder()
{
    const std::string map = selectedMapPath();
    if (map.empty() || refuseRecordStore(map)) return;
    // "open" on anything but a folder would run or open a file.
    if (!files::folderExists(map)) return;
    const std::string forShell = text::shellPath(map);
    if (forShell.empty()) {
        reportNoShellForm();
        return;
    }
    openWithShell(forShell);
}

void chooseGameDir() { chooseFolder("请选择流星目录", gameDir, Role::gameDirEdit); }

void chooseMapDir()
{
    // The list follows the library just chosen.
    if (chooseFolder("请选择地图目录", mapDir, Role::mapDirEdit)) refreshMapList();
}

namespace {
void (*g_ending)() = nullptr;
}  // namespace

void installEnding(void (*ending)()) { g_ending = ending; }

void exitProgram()
{
    if (g_ending) g_ending();
}

}  // namespace ui
