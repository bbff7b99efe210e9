#include "ui/commands/record_commands.h"

#include <windows.h>

#include <map>

#include "common/gbk_path.h"
#include "common/system_reason.h"
#include "record/file_stamp.h"
#include "record/store_aside.h"
#include "ui/boxes/message_box.h"
#include "ui/boxes/running_game.h"
#include "ui/commands/folder_settings.h"
#include "ui/commands/map_commands.h"
#include "ui/commands/protected_folder.h"

namespace ui {

namespace {

// The system's access denied, where the folder itself refuses the program;
// anywhere else another program holds the file, and the box says so.
bool refusedByFolder(DWORD error, const std::string& path) { return deniedByWindows(error) && folderRefuses(path); }

// The box of a damaged store, with the way on: "是" sets the store aside
// (store_aside.h) and says what that means; `next` is what the player can
// do then.
void offerSetAside(const record::StoreFault& fault, const std::string& outcome, const std::string& next)
{
    const std::string question = damagedText(fault, outcome) + "\r\n\r\n" + kSetAsideQuestion +
                                 "\r\n选“是”：它改名为“Quenmark备份（损坏 日期）”，留在流星目录里，不再隐藏，其中的文件一个也不删。"
                                 "\r\n选“否”：一切保持原样。";
    if (showMessage(question, MB_YESNO | MB_ICONWARNING) != MessageAnswer::Yes) return;
    const record::SetAside aside = record::setAsideStore(gameDir);
    switch (aside.outcome) {
    case record::SetAsideOutcome::Moved: {
        // A file in the store's place recorded no load.
        const DWORD attributes = GetFileAttributesA(aside.newPath.c_str());
        const bool file = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
        showMessage(file ? "占着备份文件夹位置的文件已改名为：\r\n" + aside.newPath + next
                         : "损坏的备份已改名为：\r\n" + aside.newPath +
                               "\r\n以前载入的地图不能再用Quenmark卸载了，它们的原文件都留在这个文件夹里。" + next,
                    MB_ICONINFORMATION);
        return;
    }
    case record::SetAsideOutcome::NotDamaged:
        showMessage("流星目录的备份现在没有损坏，什么也没有改动。请再做一次刚才的操作。", MB_ICONINFORMATION);
        return;
    case record::SetAsideOutcome::Busy:
        showMessage("流星目录正被另一个Quenmark使用，什么也没有改动。请等它完成后再试。", MB_ICONWARNING);
        return;
    case record::SetAsideOutcome::Unchecked:
        showMessage(uncheckedText(aside.fault, "备份没有改名，什么也没有改动。"), MB_ICONWARNING);
        return;
    case record::SetAsideOutcome::Failed:
        break;
    }
    if (refusedByFolder(aside.fault.error, gameDir)) {
        offerAdministratorRun(gameDir, "损坏的备份没有改名，什么也没有改动。");
        return;
    }
    const std::string held = heldElsewhere(aside.fault.error)
                                 ? "\r\n其中的文件正被其他程序使用（例如打开着它的资源管理器窗口），关掉那个程序后再试一次。"
                                 : std::string();
    showMessage("无法把损坏的备份改名，什么也没有改动。\r\n" + aside.fault.path + "\r\n原因：" +
                    text::systemReason(aside.fault.error) + held,
                MB_ICONWARNING);
}

}  // namespace

void reportHalt(const record::CommandResult& result)
{
    if (result.halt == record::Halt::Damaged) offerSetAside(result.fault, "什么也没有改动。", std::string());
    else showMessage(haltText(result), MB_ICONWARNING);
}

namespace {

bool anyChanged(const std::vector<record::Leftover>& leftovers)
{
    for (const record::Leftover& l : leftovers)
        if (l.kind == record::Leftover::Kind::Changed) return true;
    return false;
}

}  // namespace

bool offeredForRefusal(const record::CommandResult& result, const std::string& before, const std::string& after)
{
    std::string outcome;
    if (result.halt == record::Halt::LockFault && refusedByFolder(result.fault.error, result.fault.path)) {
        outcome = "什么也没有改动。";
    } else if (result.halt == record::Halt::RecordFault && refusedByFolder(result.fault.error, result.fault.path)) {
        outcome = "操作已停止。已完成的部分已记录，再次选择此命令即可继续。";
    } else if (result.halt == record::Halt::None) {
        // Many files share a folder: each folder is tried once.
        std::map<std::string, bool> refusing;
        std::size_t refused = 0;
        for (const record::Leftover& l : result.leftovers) {
            if (l.kind != record::Leftover::Kind::Refused || !deniedByWindows(l.error)) continue;
            const std::string folder = paths::parent(paths::join(gameDir, l.path));
            const auto known = refusing.find(folder);
            const bool refuses = known != refusing.end() ? known->second : (refusing[folder] = folderRefuses(folder));
            refused += refuses ? 1 : 0;
        }
        if (!refused) return false;
        // Windows also refuses to replace a program that is running, so the
        // game may be the cause rather than the folder's protection.
        outcome = std::to_string(refused) + "个文件没有还原，其余的已完成。如果游戏还开着，请先退出游戏，再次选择此命令。";
    } else {
        return false;
    }
    offerAdministratorRun(gameDir, before + outcome + after);
    return true;
}

void offerToKeepChanged(const std::vector<record::Leftover>& leftovers)
{
    if (!anyChanged(leftovers)) return;
    if (showMessage(kKeepCurrentQuestion, MB_YESNO | MB_ICONQUESTION) != MessageAnswer::Yes) return;
    const record::CommandResult kept = record::keepCurrentFiles(gameDir, leftovers);
    if (offeredForRefusal(kept)) return;
    if (kept.halt != record::Halt::None) reportHalt(kept);
    else if (!kept.leftovers.empty()) showMessage(leftoverReport(kept.leftovers), MB_ICONWARNING);
    else showMessage("已保留这些文件的当前版本。", MB_ICONINFORMATION);
}

namespace {

// The boxes of both commands: Yes/No first, then the outcome; files changed
// since their load (a game update) get the question whether to keep them.
void takeOutAfterAsking(const std::string& question, const std::string& success,
                        record::CommandResult (*takeOut)(const std::string&, const std::string&),
                        const std::string& mapName)
{
    if (showMessage(question, MB_YESNO | MB_ICONQUESTION) != MessageAnswer::Yes) return;
    if (!gameHasEnded(gameDir)) return;
    record::CommandResult result = takeOut(gameDir, mapName);
    if (offeredForRefusal(result)) return;
    if (result.halt != record::Halt::None) {
        reportHalt(result);
        return;
    }
    if (result.leftovers.empty()) {
        showMessage(success + unremovedNote(result.unremoved), MB_ICONINFORMATION);
        return;
    }
    showMessage(leftoverReport(result.leftovers) + unremovedNote(result.unremoved), MB_ICONWARNING);
    offerToKeepChanged(result.leftovers);
}

record::CommandResult takeOutEverything(const std::string& game, const std::string&)
{
    return record::takeOutAll(game);
}

}  // namespace

bool offeredForRefusedLoad(const record::LoadResult& result, const std::string& mapFolder, const std::string& before,
                           const std::string& after)
{
    using Why = record::LoadRefusal::Why;
    const record::LoadRefusal& refusal = result.refusal;
    if (result.outcome != record::LoadOutcome::Refused) return false;
    // Reading the record and the disk's figures is no write the folder's
    // protection refuses, nor is a damaged store: their boxes say what
    // stands in the way.
    if (refusal.why == Why::Damaged || refusal.why == Why::Unchecked || refusal.why == Why::NoHash ||
        refusal.why == Why::SpaceUnknown)
        return false;
    // Only reading the map can be refused in the map; everything else the
    // load touches is in the game folder or its store. A refused read is
    // the item's rights; a refused write counts only where the folder
    // refuses, since a held file refuses writes too.
    const bool inMap = refusal.why == Why::MapUnreadable;
    const std::string folder = inMap ? (refusal.path.empty() ? mapFolder : paths::join(mapFolder, refusal.path)) : gameDir;
    const std::string written = refusal.why == Why::RecordFault ? refusal.path : paths::join(gameDir, refusal.path);
    const bool reading = inMap || refusal.why == Why::CannotLook;
    if (!deniedByWindows(refusal.error) || (!reading && !folderRefuses(written))) return false;
    offerAdministratorRun(folder, before + notLoadedText(result.gameChanged) + after);
    return true;
}

void reportRefusedLoad(const record::LoadResult& result, const std::string& mapFolder, const std::string& mapName)
{
    const record::LoadRefusal& refusal = result.refusal;
    const bool gameChanged = result.gameChanged;
    if (refusal.why == record::LoadRefusal::Why::Damaged) {
        offerSetAside({refusal.path, refusal.error}, notLoadedText(gameChanged), "\r\n现在可以重新载入地图。");
        return;
    }
    if (offeredForRefusedLoad(result, mapFolder)) return;
    showMessage(refusalText(refusal, gameChanged) + earlierLeftoversText(result.earlierLeftovers, mapName),
                MB_ICONWARNING);
}

void uninstallSelectedMap() { uninstallLoadedMap(selectedMapName()); }

void uninstallLoadedMap(const std::string& name)
{
    if (gameDir.empty() || name.empty()) return;
    takeOutAfterAsking("是否从流星目录卸载地图" + name + "？\r\n它替换过的原文件将放回原处。",
                       "地图" + name + "已卸载！", record::takeOutMap, name);
}

void restoreAllOriginals()
{
    if (gameDir.empty()) return;
    takeOutAfterAsking("是否卸载全部已载入的地图，还原流星目录的全部原文件？", "已还原全部原文件！",
                       takeOutEverything, std::string());
}

}  // namespace ui
