#include "ui/commands/map_commands.h"

#include <windows.h>

#include "common/folder_listing.h"
#include "common/folder_tree.h"
#include "common/gbk_path.h"
#include "common/path_forms.h"
#include "record/install_store.h"
#include "record/load_sequence.h"
#include "ui/boxes/message_box.h"
#include "ui/boxes/running_game.h"
#include "ui/commands/folder_guard.h"
#include "ui/commands/folder_settings.h"
#include "ui/commands/record_commands.h"
#include "ui/commands/shell_ops.h"
#include "ui/controls/edit_box.h"
#include "ui/list/map_library.h"
#include "ui/list/map_list.h"
#include "ui/list/record_store_name.h"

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

// Files that Explorer, the photo viewer and macOS leave in any folder they
// show: they say nothing about how a map was packed.
bool isSystemClutter(const char* name)
{
    for (const char* clutter : {"desktop.ini", "Thumbs.db", ".DS_Store"})
        if (paths::sameName(name, clutter)) return true;
    return false;
}

// A map that holds one folder alone, which the game folder lacks, was most
// likely packed one level too deep: its files would land under that
// folder, where the game does not look. Its name, or empty.
std::string extraFolderLevel(const std::string& map)
{
    std::string only;
    int count = 0;
    files::forEachEntry(map + "\\*", [&](const WIN32_FIND_DATAA& entry) {
        if (!files::isFolder(entry) && isSystemClutter(entry.cFileName)) return;
        ++count;
        if (files::isFolder(entry)) only = entry.cFileName;
    });
    if (count != 1 || only.empty() || files::folderExists(paths::childPath(gameDir, only))) return std::string();
    return only;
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
// says which one it is. A map loaded into the game folder stays there when
// its library folder goes, and the question says so too.
std::string deleteQuestion(const std::string& entry)
{
    std::string question = "是否删除" + entry + "？";
    const std::string& library = listedLibrary();
    if (!paths::sameName(library, mapDir))
        question += "\r\n它在列表所列的地图目录" + library + "中，不是输入框中的目录。";
    if (!gameDir.empty() && isLoaded(record::loadedMaps(gameDir), entry))
        question += "\r\n这张地图已载入流星目录。从地图目录删除它，不会把它从流星目录卸载；"
                    "以后仍可以用“还原全部原文件”还原流星目录。";
    return question;
}

// A map folder that is one of the player's folders, or lies in one, as
// `use` must not touch it (folder_guard.h): says so in a box and returns
// true.
bool refusePlayerFolder(const std::string& map, MapUse use, const char* caption = "")
{
    const std::string refusal = playerFolderRefusal(map, selectedMapName(), use);
    if (refusal.empty()) return false;
    showMessage(refusal, MB_ICONWARNING, caption);
    return true;
}

}  // namespace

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
    const std::string forShell = paths::shellPath(map);
    if (forShell.empty()) {
        reportNoShellForm();
        return;
    }
    if (refuseRecordStore(map) || refusePlayerFolder(map, MapUse::Load)) return;
    const std::string extra = extraFolderLevel(map);
    if (!extra.empty() &&
        showMessage("这张地图里只有一个文件夹“" + extra + "”，\r\n流星目录里没有同名的文件夹。\r\n"
                    "地图可能多包了一层文件夹，\r\n载入后游戏会找不到它的文件。\r\n是否仍然载入？",
                    MB_YESNO | MB_ICONQUESTION) != MessageAnswer::Yes)
        return;
    if (!gameHasEnded(gameDir)) return;
    const std::string name = selectedMapName();
    const auto confirm = [](const std::vector<record::Overwritten>& maps) {
        return showMessage(overwriteQuestion(maps), MB_YESNO | MB_ICONQUESTION) == MessageAnswer::Yes;
    };
    const record::LoadResult result = record::loadMap(
        gameDir, map, name, [&] { return copyWithShellProgress(gameDir + "\\", {forShell + "\\*"}); }, confirm);
    if (result.outcome == record::LoadOutcome::Refused) {
        if (result.refusal.why != record::LoadRefusal::Why::Declined) reportRefusedLoad(result, map, name);
        return;
    }
    const bool whole = result.outcome == record::LoadOutcome::Copied && result.earlierLeftovers.empty() &&
                       result.unsure.empty();
    const std::string unremoved =
        result.outcome == record::LoadOutcome::Unrecorded ? std::string() : unremovedNote(result.unremoved);
    showMessage(loadOutcomeText(result, name, true) + unremoved, whole ? MB_OK : MB_ICONWARNING);
}

void deleteSelectedMap()
{
    const std::string map = selectedMapPath();
    if (map.empty()) {
        reportNothingSelected();
    } else if (!refuseRecordStore(map) && !refusePlayerFolder(map, MapUse::Delete, kDeleteCaption)) {
        const std::string entry = selectedMapName();
        const MessageAnswer answer = showMessage(deleteQuestion(entry), MB_YESNO, kDeleteCaption);
        // A folder that was gone already is no news: the list shows it gone.
        if (answer == MessageAnswer::Yes && files::deleteFolderTree(map))
            showMessage("地图" + entry + "已删除！", MB_ICONINFORMATION, kDeleteCaption);
    }
    refreshMapList();
}

void openSelectedMapFolder()
{
    const std::string map = selectedMapPath();
    if (map.empty() || refuseRecordStore(map) || refusePlayerFolder(map, MapUse::Open)) return;
    // "open" on anything but a folder would run or open a file.
    if (!files::folderExists(map)) return;
    const std::string forShell = paths::shellPath(map);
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
