/*
 * Turns the install record's results into the message boxes of the load, uninstall and restore
 * commands. takeOutAfterAsking asks first, runs a take-out against gameDir, then shows one
 * outcome: an administrator offer for an access denial, a halt text, a success note, or the
 * leftover report followed by the question whether to keep changed files. The text builders are
 * shared with the map-loading path, and recordMenuState reads the store so the menu can show which
 * maps are loaded.
 */
#include "ui/record_commands.h"

#include <windows.h>

#include "common/gbk_path.h"
#include "common/system_reason.h"
#include "record/file_stamp.h"
#include "ui/folder_settings.h"
#include "ui/map_commands.h"
#include "ui/message_box.h"
#include "ui/protected_folder.h"

namespace ui {

const char kDamagedRecordText[] = "流星目录的备份记录已损坏";
const char kKeepCurrentQuestion[] =
    "上面列出的“载入后已被改动”的文件，可能是游戏更新或玩家改过的。\r\n"
    "是否保留这些文件的当前版本？\r\n"
    "选“是”：保留它们现在的样子，不再保存它们载入前的原文件，相关地图可以卸载完毕。\r\n"
    "选“否”：一切保持原样，原文件仍保存在备份中。";

namespace {

// What a refused load leaves: nothing changed, unless an earlier load of
// the map was taken out before the refusal.
std::string notLoadedText(bool gameChanged)
{
    return gameChanged ? "地图未载入（它先前的载入已卸载）。" : "地图未载入，流星目录没有改动。";
}

// The keep question at the end of takeOutAfterAsking is asked only when this finds a Changed
// leftover.
bool anyChanged(const std::vector<record::Leftover>& leftovers)
{
    for (const record::Leftover& l : leftovers)
        if (l.kind == record::Leftover::Kind::Changed) return true;
    return false;
}

// A command that the system refused the game folder or its store: one box
// with the offer to run as administrator instead of the report. Files
// changed since their load are asked about on the next try, when the
// refused ones can be put back too. False when nothing was refused so.
bool offeredForRefusal(const record::CommandResult& result)
{
    std::string outcome;
    // Lock and record faults stop the whole command, so their one error decides; a halt with any
    // other error is left to haltText.
    if (result.halt == record::Halt::LockFault && deniedByWindows(result.fault.error)) {
        outcome = "什么也没有改动。";
    } else if (result.halt == record::Halt::RecordFault && deniedByWindows(result.fault.error)) {
        outcome = "操作已停止。已完成的部分已记录，再次选择此命令即可继续。";
    } else if (result.halt == record::Halt::None) {
        // With no halt, only Refused leftovers denied by Windows count; if there are none the
        // caller goes on to the leftover report, otherwise this box replaces it.
        std::size_t refused = 0;
        for (const record::Leftover& l : result.leftovers)
            refused += l.kind == record::Leftover::Kind::Refused && deniedByWindows(l.error) ? 1 : 0;
        if (!refused) return false;
        // Windows also refuses to replace a program that is running, so the
        // game may be the cause rather than the folder's protection.
        outcome = std::to_string(refused) + "个文件没有还原，其余的已完成。如果游戏还开着，请先退出游戏，再次选择此命令。";
    } else {
        // Busy, Damaged, and faults with other errors get no offer.
        return false;
    }
    offerAdministratorRun(gameDir, outcome);
    return true;
}

// The boxes of both commands: Yes/No first, then the outcome; files changed
// since their load (a game update) get the question whether to keep them.
void takeOutAfterAsking(const std::string& question, const std::string& success,
                        record::CommandResult (*takeOut)(const std::string&, const std::string&),
                        const std::string& mapName)
{
    // Any answer but Yes changes nothing.
    if (showMessage(question, MB_YESNO | MB_ICONQUESTION) != MessageAnswer::Yes) return;
    record::CommandResult result = takeOut(gameDir, mapName);
    // A refusal offer replaces every later box, including the keep question.
    if (offeredForRefusal(result)) return;
    if (result.halt != record::Halt::None) {
        showMessage(haltText(result), MB_ICONWARNING);
        return;
    }
    // unremovedNote is empty when the store held nothing undeletable, so the success text then
    // stands alone.
    if (result.leftovers.empty()) {
        showMessage(success + unremovedNote(result.unremoved), MB_ICONINFORMATION);
        return;
    }
    showMessage(leftoverReport(result.leftovers) + unremovedNote(result.unremoved), MB_ICONWARNING);
    // In-use, unconfirmed and failed files are left for a retry; only files changed since their
    // load can be kept.
    if (!anyChanged(result.leftovers)) return;
    if (showMessage(kKeepCurrentQuestion, MB_YESNO | MB_ICONQUESTION) != MessageAnswer::Yes) return;
    // The keep step is reported through the same three outcomes as the take-out: refusal offer,
    // halt text, then leftovers or success.
    const record::CommandResult kept = record::keepCurrentFiles(gameDir, result.leftovers);
    if (offeredForRefusal(kept)) return;
    if (kept.halt != record::Halt::None) showMessage(haltText(kept), MB_ICONWARNING);
    else if (!kept.leftovers.empty()) showMessage(leftoverReport(kept.leftovers), MB_ICONWARNING);
    else showMessage("已保留这些文件的当前版本。", MB_ICONINFORMATION);
}

// Fits takeOutAll to the take-out signature; the map name is ignored.
record::CommandResult takeOutEverything(const std::string& game, const std::string&)
{
    return record::takeOutAll(game);
}

}  // namespace

// Keeps each name only at its last occurrence under sameName, so duplicates collapse in order of
// last appearance: X, Y, X gives Y, X.
std::vector<std::string> loadedNames(const std::vector<record::LoadedMap>& maps)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        bool later = false;
        for (std::size_t j = i + 1; j < maps.size() && !later; ++j) later = paths::sameName(maps[i].name, maps[j].name);
        if (!later) names.push_back(maps[i].name);
    }
    return names;
}

// An empty name never matches, even an entry recorded with an empty name.
bool isLoaded(const std::vector<record::LoadedMap>& maps, const std::string& name)
{
    for (const record::LoadedMap& map : maps)
        if (!name.empty() && paths::sameName(map.name, name)) return true;
    return false;
}

std::string leftoverReport(const std::vector<record::Leftover>& leftovers)
{
    // Grouped by what the player can do about them; an added file is
    // marked, because "its original is saved" is not true of it.
    enum Group { InUse, Changed, NotKnown, Failed, Groups };
    // The enum's order is the report's order, so in-use files, the ones the player fixes by
    // closing the game, come first.
    static const char* const kHeadings[Groups] = {
        "正被其他程序使用，多半是游戏还开着。请先退出游戏，再次选择此命令：",
        "载入后已被改动，可能是游戏更新了它们或您改过它们，Quenmark没有动它们：",
        "无法确认它们还是载入时写入的内容，Quenmark没有动它们：",
        "无法处理，处理好原因后再次选择此命令即可重试：",
    };
    // Refused leftovers and any kind not listed here fall into Failed, which is shown with the
    // system's reason.
    const auto groupOf = [](const record::Leftover& l) {
        switch (l.kind) {
        case record::Leftover::Kind::Changed:  return Changed;
        case record::Leftover::Kind::InUse:    return InUse;
        case record::Leftover::Kind::NotKnown: return NotKnown;
        case record::Leftover::Kind::Refused:  break;
        }
        return Failed;
    };
    std::string report = "下列文件这次没有还原。\r\n";
    // These counts run over every leftover, not only the lines shown, so the closing sentence
    // speaks for the whole list.
    std::size_t shown = 0, added = 0, missing = 0;
    for (const record::Leftover& l : leftovers) {
        added += l.added ? 1 : 0;
        missing += l.kind == record::Leftover::Kind::NotKnown && l.error == ERROR_FILE_NOT_FOUND ? 1 : 0;
    }
    for (int group = InUse; group < Groups; ++group) {
        std::string lines;
        for (const record::Leftover& l : leftovers) {
            // At most kReportedFiles lines are written in all, filled group by group, so earlier
            // groups take the room; the rest are counted after the loop.
            if (groupOf(l) != group || shown == kReportedFiles) continue;
            ++shown;
            std::string notes;
            if (group == Failed) notes = text::systemReason(l.error);
            if (group == NotKnown && l.error == ERROR_FILE_NOT_FOUND) notes = "备份中的原文件已不在";
            // An added file's note is joined to any other note with a semicolon.
            if (l.added) notes += std::string(notes.empty() ? "" : "；") + "地图新添的文件，流星目录原来没有它";
            lines += l.path + (notes.empty() ? std::string() : "（" + notes + "）") + "\r\n";
        }
        if (!lines.empty()) report += std::string("\r\n") + kHeadings[group] + "\r\n" + lines;
    }
    if (leftovers.size() > shown) report += "……另有" + std::to_string(leftovers.size() - shown) + "个文件\r\n";
    // Counts leftovers whose original is still saved: 5 leftovers, 1 added and 1 with its saved
    // original gone give 3, so the "the others" sentence is chosen; none added or missing gives
    // the first sentence, added but none missing the second, and 0 gives none.
    const std::size_t withOriginal = leftovers.size() - added - missing;
    if (withOriginal == leftovers.size()) report += "\r\n它们载入前的原文件仍保存在备份中。";
    else if (withOriginal && !missing) report += "\r\n除了地图新添的文件，它们载入前的原文件仍保存在备份中。";
    else if (withOriginal) report += "\r\n其余文件载入前的原文件仍保存在备份中。";
    while (report.size() >= 2 && report.compare(report.size() - 2, 2, "\r\n") == 0) report.resize(report.size() - 2);
    return report;
}

std::string sizeText(std::uint64_t bytes)
{
    const auto tenths = [](std::uint64_t value, std::uint64_t unit) {
        // One byte over 1.5 MB gives (15728650 + 1048575) / 1048576 = 16 tenths, shown as 1.6;
        // exactly 1.5 MB gives 15 tenths, 1.5.
        const std::uint64_t t = (value * 10 + unit - 1) / unit;  // rounded up: never less than needed
        return std::to_string(t / 10) + "." + std::to_string(t % 10);
    };
    // Units are binary: a GB is 1024 MB and a MB is 1024 KB.
    if (bytes >= 1024ull * 1024 * 1024) return tenths(bytes, 1024ull * 1024 * 1024) + " GB";
    if (bytes >= 1024ull * 1024) return tenths(bytes, 1024ull * 1024) + " MB";
    // Below 1 MB whole KB rounded up: 1 byte shows as 1 KB, 0 bytes as 0 KB.
    return std::to_string((bytes + 1023) / 1024) + " KB";
}

std::string incompleteCopyText(const record::LoadResult& result, const std::string& mapName)
{
    const std::string count = std::to_string(result.notArrived);
    const std::string cause = result.diskFull ? "流星目录所在的磁盘已满，" : std::string();
    std::string text = cause + "地图没有完整复制到流星目录：" + count + "个文件没有复制或不完整。\r\n";
    // Unrecorded means the record could not be written either, so the copied files must be taken
    // out by uninstall or restore; otherwise they are recorded already and uninstall alone
    // suffices.
    if (result.outcome == record::LoadResult::Outcome::Unrecorded)
        return text + "备份记录也无法写入。请选择“卸载“" + mapName +
               "””或“还原全部原文件”取出已复制的文件，腾出空间后再载入。\r\n文件：" + result.fault.path +
               "\r\n原因：" + text::systemReason(result.fault.error);
    return text + "已复制的文件已记录，可以用“卸载“" + mapName + "””取出。" +
           (result.diskFull ? "请腾出磁盘空间后再载入。" : "");
}

std::string refusalText(const record::LoadRefusal& refusal, bool gameChanged)
{
    using Why = record::LoadRefusal::Why;
    // Loading a loaded map again takes its earlier load out first: after
    // that, the game folder has changed even though this load did not run.
    const std::string changed = gameChanged ? "（它先前的载入已卸载）" : "";
    // Used by the refusals that stop before this load changed anything; the earlier-load note
    // comes from gameChanged.
    const std::string unchanged = notLoadedText(gameChanged);
    const auto reason = [&] { return "\r\n原因：" + text::systemReason(refusal.error); };
    switch (refusal.why) {
    case Why::MapUnreadable:
        return "无法读取地图文件夹，地图未载入" + changed + "。" +
               (refusal.path.empty() ? std::string() : "\r\n文件夹：" + refusal.path) + reason();
    case Why::LinkInMap:
        return "地图中含有链接，载入后无法完整卸载，地图未载入" + changed + "：\r\n" + refusal.path;
    case Why::ReservedName:
        return "地图中含有与备份文件夹同名的项，地图未载入" + changed + "：\r\n" + refusal.path;
    case Why::ShortNameAlias:
        return "地图中的“" + refusal.path + "”是流星目录中“" + refusal.gameName +
               "”的短名，载入会覆盖它，地图未载入" + changed + "。\r\n请把地图中的这一项改用完整的名字。";
    case Why::KindClash:
        return "地图中的一项与流星目录中的同名项一个是文件、一个是文件夹，地图未载入" + changed + "：\r\n" +
               refusal.path;
    case Why::CannotLook:
        return "无法查看流星目录中将被替换的一项，" + unchanged + "\r\n文件：" + refusal.path + reason();
    case Why::CannotSave:
        return "无法保存将被替换的原文件，" + unchanged + "\r\n文件：" + refusal.path + reason();
    case Why::Busy:
        return "流星目录正被另一个Quenmark使用，" + unchanged + "请等它完成后再试。";
    case Why::Damaged:
        // A specific text exists only for the three errors savedFileDamage knows; any other error
        // falls to the damaged-record text with the store's path.
        if (!savedFileDamage({refusal.path, refusal.error}).empty())
            return savedFileDamage({refusal.path, refusal.error}) +
                   "为保护其余保存的原文件，Quenmark不按与备份不符的记录改动流星目录，" + unchanged;
        return "流星目录的备份记录已损坏。为保护其中保存的原文件，Quenmark不按损坏的记录改动流星目录，" + unchanged +
               "\r\n保存的原文件在：\r\n" + refusal.path;
    case Why::RecordFault:
        return "无法写入备份记录，" + unchanged + "\r\n文件：" + refusal.path + reason();
    case Why::Declined:
        return std::string();
    case Why::NoSpace:
        // The need shown is map, saved originals and reserve together: 300 MB, 20 MB and 100 MB
        // show as 420.0 MB needed.
        return "流星目录所在的磁盘空间不足，" + unchanged + "\r\n需要：" +
               sizeText(refusal.mapBytes + refusal.savedBytes + refusal.reserveBytes) + "（地图" +
               sizeText(refusal.mapBytes) + "，备份原文件" + sizeText(refusal.savedBytes) + "，另留" +
               sizeText(refusal.reserveBytes) + "）\r\n可用：" + sizeText(refusal.freeBytes) +
               "\r\n请腾出磁盘空间后再载入。";
    }
    // Reached only for a reason outside the cases above.
    return std::string();
}

void reportRefusedLoad(const record::LoadRefusal& refusal, bool gameChanged, const std::string& mapFolder)
{
    // An access denial gets the administrator offer instead of a reason text, aimed at the folder
    // that was refused.
    if (!deniedByWindows(refusal.error)) {
        showMessage(refusalText(refusal, gameChanged), MB_ICONWARNING);
        return;
    }
    // Only reading the map can be refused in the map; everything else the
    // load touches is in the game folder or its store.
    std::string folder = gameDir;
    if (refusal.why == record::LoadRefusal::Why::MapUnreadable)
        folder = refusal.path.empty() ? mapFolder : paths::join(mapFolder, refusal.path);
    offerAdministratorRun(folder, notLoadedText(gameChanged));
}

std::string overwriteQuestion(const std::vector<record::Overwritten>& maps)
{
    std::string question = "这张地图会替换已载入地图的文件：\r\n";
    // One line per map whose files this load would replace, with how many of its files.
    for (const record::Overwritten& m : maps) question += m.map + "（" + std::to_string(m.files) + "个文件）\r\n";
    return question + "以后卸载这张地图时，这些文件会还原为现在的样子。\r\n是否继续载入？";
}

std::string unrecordedLoadText(const record::StoreFault& fault)
{
    return "地图已复制到流星目录，但无法写入备份记录。下次载入、卸载或还原时会补记，之后可以照常卸载。\r\n文件：" +
           fault.path + "\r\n原因：" + text::systemReason(fault.error);
}

std::string savedFileDamage(const record::StoreFault& fault)
{
    // Only these three errors get a text; the empty result for the rest is what callers test to
    // choose the generic damaged-record text.
    switch (fault.error) {
    case ERROR_FILE_NOT_FOUND: return "备份中的原文件不见了：\r\n" + fault.path + "\r\n";
    case ERROR_INVALID_DATA:   return "备份中的原文件大小与记录不符：\r\n" + fault.path + "\r\n";
    case ERROR_CRC:            return "备份中的原文件内容与记录不符：\r\n" + fault.path + "\r\n";
    }
    return std::string();
}

std::string unremovedNote(const std::vector<record::StoreFault>& unremoved)
{
    if (unremoved.empty()) return std::string();
    // Only the first fault is named, after the total: 3 faults show the count 3 with the first
    // one's path and reason.
    return "\r\n备份中有" + std::to_string(unremoved.size()) + "个用不着的文件暂时删不掉（" + unremoved[0].path + "：" +
           text::systemReason(unremoved[0].error) + "），下次载入、卸载或还原时会再删除。";
}

std::string haltText(const record::CommandResult& result)
{
    switch (result.halt) {
    case record::Halt::None:
        return std::string();
    case record::Halt::Busy:
        return "流星目录正被另一个Quenmark使用，什么也没有改动。请等它完成后再试。";
    case record::Halt::Damaged:
        if (!savedFileDamage(result.fault).empty())
            return savedFileDamage(result.fault) +
                   "为保护其余保存的原文件，Quenmark不按与备份不符的记录改动流星目录，什么也没有改动。";
        return "流星目录的备份记录已损坏。为保护其中保存的原文件，Quenmark不按损坏的记录改动流星目录，什么也没有改动。"
               "\r\n保存的原文件在：\r\n" + result.fault.path;
    case record::Halt::RecordFault:
        return "无法写入备份记录，操作已停止。已完成的部分已记录，再次选择此命令即可继续。\r\n文件：" +
               result.fault.path + "\r\n原因：" + text::systemReason(result.fault.error);
    case record::Halt::LockFault:
        return "无法打开流星目录的备份文件夹，什么也没有改动。\r\n" + result.fault.path + "\r\n原因：" +
               text::systemReason(result.fault.error);
    }
    return std::string();
}

RecordMenuState recordMenuState()
{
    RecordMenuState state;
    // Without a game folder the store is not read and a default view is used.
    const record::StoreView view = gameDir.empty() ? record::StoreView() : record::viewStore(gameDir);
    const std::vector<record::LoadedMap>& maps = view.maps;
    state.damaged = view.damaged;
    // A damaged store counts as something loaded even when no map could be read from it.
    state.anyLoaded = !maps.empty() || view.damaged;
    const std::string selected = selectedMapName();
    state.selectedLoaded = isLoaded(maps, selected);
    // selectedName stays default unless the selected entry is a loaded map.
    if (state.selectedLoaded) state.selectedName = selected;
    state.loadedNames = loadedNames(maps);
    return state;
}

// An empty selection gives an empty name, which uninstallLoadedMap turns away before asking
// anything.
void uninstallSelectedMap() { uninstallLoadedMap(selectedMapName()); }

void uninstallLoadedMap(const std::string& name)
{
    // Nothing is asked when there is no game folder or no map name.
    if (gameDir.empty() || name.empty()) return;
    takeOutAfterAsking("是否从流星目录卸载地图" + name + "？\r\n它替换过的原文件将放回原处。",
                       "地图" + name + "已卸载！", record::takeOutMap, name);
}

void restoreAllOriginals()
{
    if (gameDir.empty()) return;
    // The empty map name is never used: takeOutEverything ignores its second argument.
    takeOutAfterAsking("是否卸载全部已载入的地图，还原流星目录的全部原文件？", "已还原全部原文件！",
                       takeOutEverything, std::string());
}

}  // namespace ui
