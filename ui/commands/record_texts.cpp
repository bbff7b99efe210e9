/*
 * Builds the texts of the install record's boxes from the record's results, joined with "\r\n"
 * line breaks. loadOutcomeText sends each load outcome to refusalText, copiedLoadText,
 * incompleteCopyText or unrecordedLoadText, and haltText does the same for a command's halt.
 * damagedText and uncheckedText serve both refused loads and halted commands. Each file list stops
 * at kReportedFiles names and then counts the rest. damagedText and two of refusalText's cases
 * read the shared gameDir to name the folder.
 */
#include "ui/commands/record_texts.h"

#include "common/gbk_path.h"
#include "common/system_reason.h"
#include "record/file_stamp.h"
#include "ui/controls/current_folders.h"

namespace ui {

const char kSetAsideQuestion[] = "把损坏的备份放到一边，从流星目录现在的样子重新开始？";
// The header's extern declaration is seen first, so these const arrays have external linkage and
// record_commands.cpp can use them; without it a namespace-scope const would stay private to this
// file.
const char kKeepCurrentQuestion[] =
    "刚才列出的“载入后已被改动”的文件，可能是游戏更新或玩家改过的。\r\n"
    "是否保留这些文件的当前版本？\r\n"
    "选“是”：保留它们现在的样子，不再保存它们载入前的原文件，相关地图可以卸载完毕。\r\n"
    "选“否”：一切保持原样，原文件仍保存在备份中。";

namespace {

// The files a load wrote that the record could not make sure of on the
// disk, and what that means for their take-out.
std::string unsureFilesText(const std::vector<std::string>& unsure)
{
    // An empty list gives an empty text, so callers can append it without checking.
    if (unsure.empty()) return std::string();
    std::string text = "\r\n\r\n有" + std::to_string(unsure.size()) +
                       "个复制进去的文件无法确认已写到磁盘上（无法写盘或正被其他程序使用），备份记录不能担保它们的内容。"
                       "卸载这张地图时Quenmark不会动它们，需要时请自己处理：";
    // With 13 unsure files, 10 are named and the last line reads "……另有3个文件".
    for (std::size_t i = 0; i < unsure.size() && i < kReportedFiles; ++i) text += "\r\n" + unsure[i];
    if (unsure.size() > kReportedFiles) text += "\r\n……另有" + std::to_string(unsure.size() - kReportedFiles) + "个文件";
    return text;
}

// No SHA-256 from the system: nothing recorded can be checked, and nothing
// new could be recorded so that it can be.
std::string noHashText(DWORD error, const std::string& what, const std::string& outcome)
{
    // `what` is the task Quenmark cannot do without SHA-256 and `outcome` what became of the
    // command; the system's reason for the failure comes last.
    return "Windows无法计算SHA-256（系统的bcrypt.dll不能用），Quenmark无法" + what + "，" + outcome + "\r\n原因：" +
           text::systemReason(error);
}

}  // namespace

// What a refused load leaves: nothing changed, unless an earlier load of
// the map was taken out before the refusal.
std::string notLoadedText(bool gameChanged)
{
    return gameChanged ? "地图未载入（它先前的载入已卸载）。" : "地图未载入，流星目录没有改动。";
}

// An error that means another program has the file open.
bool heldElsewhere(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED; }

// A damaged store, named; `outcome` says what the command did (nothing).
std::string damagedText(const record::StoreFault& fault, const std::string& outcome)
{
    // A fault that names a missing, cut-short or altered saved file gets that line first; only
    // other faults treat fault.path as the store folder itself.
    const std::string savedFile = savedFileDamage(fault);
    if (!savedFile.empty())
        return savedFile + "为保护其余保存的原文件，Quenmark不按与备份不符的记录改动流星目录，" + outcome +
               "\r\n保存的原文件在：\r\n" + record::storeFolderOf(gameDir);
    const std::string& store = fault.path;
    // A file standing where the store folder should be gets its own text, because there is no
    // record to call damaged.
    const DWORD attributes = GetFileAttributesA(store.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "流星目录里备份文件夹的位置上是一个同名的文件，Quenmark无法在那里记录载入，" + outcome + "\r\n文件：\r\n" +
               store;
    return "流星目录的备份记录已损坏。为保护其中保存的原文件，Quenmark不按损坏的记录改动流星目录，" + outcome +
           "\r\n保存的原文件在：\r\n" + store;
}

// A record that cannot be read now: no proof of damage, so the box offers
// no set-aside, only what the player can do about the cause.
std::string uncheckedText(const record::StoreFault& fault, const std::string& outcome)
{
    // Wider than heldElsewhere: a lock violation also counts as another program using the record.
    const bool held = fault.error == ERROR_SHARING_VIOLATION || fault.error == ERROR_LOCK_VIOLATION ||
                      fault.error == ERROR_ACCESS_DENIED;
    return "无法读取流星目录的备份记录来核对它，" + outcome + "这不说明备份已损坏：它和其中保存的原文件都原样保留。\r\n文件：" +
           fault.path + "\r\n原因：" + text::systemReason(fault.error) +
           (held ? "\r\n它多半正被其他程序使用（例如杀毒软件），请等那个程序用完（或关掉它）后再试。"
                 : "\r\n处理好原因后再试一次。");
}

std::string leftoverReport(const std::vector<record::Leftover>& leftovers)
{
    // Grouped by what the player can do about them; an added file is
    // marked, because "its original is saved" is not true of it.
    enum Group { InUse, Changed, NotKnown, Failed, Groups };
    // Indexed by Group, so these headings must stay in the enum's order.
    static const char* const kHeadings[Groups] = {
        "正被其他程序使用，多半是游戏还开着。请先退出游戏，再次选择此命令：",
        "载入后已被改动，可能是游戏更新了它们或您改过它们，Quenmark没有动它们：",
        "无法确认它们还是载入时写入的内容，Quenmark没有动它们：",
        "无法处理，处理好原因后再次选择此命令即可重试：",
    };
    // Changed, InUse and NotKnown map straight to their groups; only Refused falls out of the
    // switch to be split by its error.
    const auto groupOf = [](const record::Leftover& l) {
        switch (l.kind) {
        case record::Leftover::Kind::Changed:  return Changed;
        case record::Leftover::Kind::InUse:    return InUse;
        case record::Leftover::Kind::NotKnown: return NotKnown;
        case record::Leftover::Kind::Refused:  break;
        }
        // Access denied reaches the report only where the folder lets the
        // program write (offeredForRefusal): the file is held, most likely
        // the game's running program.
        return l.error == ERROR_ACCESS_DENIED ? InUse : Failed;
    };
    std::string report = "下列文件这次没有还原。\r\n";
    // `shown` counts across every group, so kReportedFiles caps the whole report, not each
    // heading.
    std::size_t shown = 0, added = 0, missing = 0;
    for (const record::Leftover& l : leftovers) {
        added += l.added ? 1 : 0;
        // `missing` counts NotKnown files whose saved original is gone (file not found), so the
        // closing line does not claim an original for them.
        missing += l.kind == record::Leftover::Kind::NotKnown && l.error == ERROR_FILE_NOT_FOUND ? 1 : 0;
    }
    // Groups print in enum order, so in-use files, the ones the player can most easily fix, come
    // first.
    for (int group = InUse; group < Groups; ++group) {
        std::string lines;
        for (const record::Leftover& l : leftovers) {
            // Once the cap is reached, the loop still runs but adds no lines; files it skips are
            // counted at the end.
            if (groupOf(l) != group || shown == kReportedFiles) continue;
            ++shown;
            std::string notes;
            if (group == Failed) notes = text::systemReason(l.error);
            if (group == NotKnown && l.error == ERROR_FILE_NOT_FOUND) notes = "备份中的原文件已不在";
            // An added file's mark joins any other note with "；", or stands alone in the brackets.
            if (l.added) notes += std::string(notes.empty() ? "" : "；") + "地图新添的文件，流星目录原来没有它";
            lines += l.path + (notes.empty() ? std::string() : "（" + notes + "）") + "\r\n";
        }
        if (!lines.empty()) report += std::string("\r\n") + kHeadings[group] + "\r\n" + lines;
    }
    // With 14 leftovers, 10 are listed and "……另有4个文件" follows.
    if (leftovers.size() > shown) report += "……另有" + std::to_string(leftovers.size() - shown) + "个文件\r\n";
    // Leftovers whose original is still saved: 5 leftovers with 2 added and none missing give 3,
    // and the closing line excepts the added files; if all 5 were added it gives 0 and no closing
    // line is written.
    const std::size_t withOriginal = leftovers.size() - added - missing;
    if (withOriginal == leftovers.size()) report += "\r\n它们载入前的原文件仍保存在备份中。";
    else if (withOriginal && !missing) report += "\r\n除了地图新添的文件，它们载入前的原文件仍保存在备份中。";
    else if (withOriginal) report += "\r\n其余文件载入前的原文件仍保存在备份中。";
    while (report.size() >= 2 && report.compare(report.size() - 2, 2, "\r\n") == 0) report.resize(report.size() - 2);
    // Trailing "\r\n" pairs have been trimmed by now, so the box ends on text, not on blank lines.
    return report;
}

std::string incompleteCopyText(const record::LoadResult& result, const std::string& mapName)
{
    // notArrived counts files not copied or cut short.
    const std::string count = std::to_string(result.notArrived);
    const std::string cause = result.diskFull ? "流星目录所在的磁盘已满，" : std::string();
    std::string text = cause + "地图没有完整复制到流星目录：" + count + "个文件没有复制或不完整。" +
                       (result.gameChanged ? "它先前的载入已经卸载。" : "") + "\r\n";
    // An Unrecorded outcome also lacks its record, so the text sends the player to the menu
    // commands to take out what was copied and names the record's fault.
    if (result.outcome == record::LoadOutcome::Unrecorded)
        return text + "备份记录也无法写入。请用右键菜单的 卸载“" + mapName +
               "” 或“还原全部原文件”取出已复制的文件，腾出空间后再载入。\r\n文件：" + result.fault.path +
               "\r\n原因：" + text::systemReason(result.fault.error);
    // Otherwise the copied files are recorded, and the unsure and earlier-leftover notes follow.
    return text + "已复制的文件已记录，可以用右键菜单的 卸载“" + mapName + "” 把它们卸载。" +
           (result.diskFull ? "请腾出磁盘空间后再载入。" : "") + unsureFilesText(result.unsure) +
           earlierLeftoversText(result.earlierLeftovers, mapName);
}

std::string refusalText(const record::LoadRefusal& refusal, bool gameChanged)
{
    using Why = record::LoadRefusal::Why;
    // Loading a loaded map again takes its earlier load out first: after
    // that, the game folder has changed even though this load did not run.
    const std::string changed = gameChanged ? "（它先前的载入已卸载）" : "";
    // `changed` is a bracket set inside a case's own "地图未载入" sentence; `unchanged` is the whole
    // sentence for cases that end on it.
    const std::string unchanged = notLoadedText(gameChanged);
    // A lambda, so only the cases that carry a system error build the reason line.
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
        return damagedText({refusal.path, refusal.error}, unchanged);
    case Why::RecordFault:
        if (heldElsewhere(refusal.error))
            return "备份记录文件正被其他程序使用，" + unchanged + "请等那个程序用完（或关掉它）后再次载入。\r\n文件：" +
                   refusal.path;
        return "无法写入备份记录，" + unchanged + "\r\n文件：" + refusal.path + reason();
    // A declined load gets an empty text.
    case Why::Declined:
        return std::string();
    // The need is the sum of three figures: a 300 MB map, 120 MB of originals to save and 50 MB
    // held back give 470 MB, shown next to its parts and the free space.
    case Why::NoSpace:
        return (refusal.path.empty() ? std::string("流星目录") : "流星目录中“" + refusal.path + "”") +
               "所在的磁盘空间不足，" + unchanged + "\r\n需要：" +
               sizeText(refusal.mapBytes + refusal.savedBytes + refusal.reserveBytes) + "（地图" +
               sizeText(refusal.mapBytes) + "，备份原文件" + sizeText(refusal.savedBytes) + "，另留" +
               sizeText(refusal.reserveBytes) + "）\r\n可用：" + sizeText(refusal.freeBytes) +
               "\r\n请腾出磁盘空间后再载入。";
    case Why::Unchecked:
        return uncheckedText({refusal.path, refusal.error}, unchanged);
    case Why::NoHash:
        return noHashText(refusal.error, "记下载入的文件以便日后卸载", unchanged);
    case Why::LinkInGame:
        return "流星目录中的这一项是链接（符号链接或目录联接），载入会把地图的文件写到它指向的地方，卸载也无法还原，"
               "地图未载入" + changed + "：\r\n" + refusal.path;
    case Why::SpaceUnknown:
        return "无法读取磁盘的可用空间，" + unchanged + "\r\n文件夹：" +
               (refusal.path.empty() ? gameDir : paths::join(gameDir, refusal.path)) + reason();
    case Why::NoGameFolder:
        // A zero error marks that a file, not nothing, stands at the game folder's path.
        return "流星目录不存在：" + refusal.path + (refusal.error ? "" : "（这是一个文件，不是文件夹）") +
               "\r\n地图未载入，也没有创建任何文件夹。请在“流星：”后面选择流星游戏所在的文件夹。";
    }
    // Reached only for a value outside the listed reasons.
    return std::string();
}

std::string earlierLeftoversText(const std::vector<record::Leftover>& leftovers, const std::string& mapName)
{
    if (leftovers.empty()) return std::string();
    std::string text = "\r\n\r\n它先前那次载入有" + std::to_string(leftovers.size()) +
                       "个文件没有还原，仍记在备份中，以后卸载“" + mapName + "”时会再处理：";
    // The same cap as the other lists: at most kReportedFiles paths, then a count of the rest.
    for (std::size_t i = 0; i < leftovers.size() && i < kReportedFiles; ++i) text += "\r\n" + leftovers[i].path;
    if (leftovers.size() > kReportedFiles)
        text += "\r\n……另有" + std::to_string(leftovers.size() - kReportedFiles) + "个文件";
    return text;
}

std::string copiedLoadText(const record::LoadResult& result, const std::string& mapName)
{
    // Both endings carry the same tail: unsure files first, then what the earlier load left.
    const std::string earlier = unsureFilesText(result.unsure) + earlierLeftoversText(result.earlierLeftovers, mapName);
    // Only Copied is a full success; any other outcome routed here gets the partial-copy text.
    if (result.outcome == record::LoadOutcome::Copied) return "已载入地图！" + earlier;
    return std::string("地图没有全部复制进流星目录：复制被取消、跳过了文件或出了错。") +
           (result.gameChanged ? "它先前的载入已经卸载。" : "") +
           "\r\n已经复制进去的文件都记录下来了，可以用右键菜单的 卸载“" + mapName + "” 把它们卸载。" + earlier;
}

std::string overwriteQuestion(const std::vector<record::Overwritten>& maps)
{
    std::string question = "这张地图会替换已载入地图的文件：\r\n";
    // One line per map in the vector's order, with how many of its files would be replaced.
    for (const record::Overwritten& m : maps) question += m.map + "（" + std::to_string(m.files) + "个文件）\r\n";
    return question + "以后卸载这张地图时，这些文件会还原为现在的样子。\r\n是否继续载入？";
}

std::string unrecordedLoadText(const record::StoreFault& fault)
{
    return "地图已复制到流星目录，但无法写入备份记录。下次载入、卸载或还原时会补记，之后可以照常卸载。\r\n文件：" +
           fault.path + "\r\n原因：" + text::systemReason(fault.error);
}

std::string loadOutcomeText(const record::LoadResult& result, const std::string& mapName, bool shellToldWhy)
{
    switch (result.outcome) {
    case record::LoadOutcome::Refused: return refusalText(result.refusal, result.gameChanged);
    case record::LoadOutcome::Copied:  return copiedLoadText(result, mapName);
    // With shellToldWhy true and neither copyRan nor diskFull set, the shell has already shown
    // why, so copiedLoadText suffices; any other case names the files that did not arrive.
    case record::LoadOutcome::CopyFailed:
        return !shellToldWhy || result.copyRan || result.diskFull ? incompleteCopyText(result, mapName)
                                                                  : copiedLoadText(result, mapName);
    case record::LoadOutcome::Unrecorded:
        // A complete copy (notArrived 0) is missing only its record.
        return result.notArrived ? incompleteCopyText(result, mapName) : unrecordedLoadText(result.fault);
    }
    return std::string();
}

std::string savedFileDamage(const record::StoreFault& fault)
{
    // Only these three errors mark a damaged saved file; any other gives an empty text, and
    // damagedText falls back to the store itself.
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
    // Only the first fault is named with its reason; the count covers them all.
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
        return damagedText(result.fault, "什么也没有改动。");
    case record::Halt::RecordFault:
        // A held record file gets a wait-and-retry text without the system's reason; other write
        // failures carry the reason.
        if (heldElsewhere(result.fault.error))
            return "备份记录文件正被其他程序使用，操作已停止。已完成的部分已记录，"
                   "请等那个程序用完（或关掉它）后再次选择此命令，即可继续。\r\n文件：" +
                   result.fault.path;
        return "无法写入备份记录，操作已停止。已完成的部分已记录，再次选择此命令即可继续。\r\n文件：" +
               result.fault.path + "\r\n原因：" + text::systemReason(result.fault.error);
    case record::Halt::Unchecked:
        return uncheckedText(result.fault, "什么也没有改动。");
    case record::Halt::NoHash:
        return noHashText(result.fault.error, "核对备份记录和保存的原文件", "什么也没有改动。这不说明备份已损坏，它原样保留。");
    // The store folder could not be opened for the command's lock, before anything was changed.
    case record::Halt::LockFault:
        return "无法打开流星目录的备份文件夹，什么也没有改动。\r\n" + result.fault.path + "\r\n原因：" +
               text::systemReason(result.fault.error);
    }
    return std::string();
}

}  // namespace ui
