/*
 * Builds every text of the sets feature by joining fixed phrases with names, lists of names and
 * system reasons. The helpers below are shared, so every list and every missing-maps note reads
 * the same way. The box of a switch that stopped is made of three parts in order: a head line from
 * switchStoppedAt… or switchCancelledText, a body, and then switchStateText.
 */
#include "ui/commands/set_texts.h"

#include "common/system_reason.h"

namespace ui {

namespace {

// Puts "、" between names and none before the first, so {"a","b","c"} gives "a、b、c" and an empty
// list gives the empty text.
std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : "、") + name;
    return text;
}

// Empty when nothing is missing, so callers can always append it. Otherwise it starts on a new
// line after a CRLF.
std::string missingLine(const std::vector<std::string>& missing)
{
    return missing.empty() ? std::string() : "\r\n地图目录里已没有这些地图，没有载入：" + joined(missing);
}

}  // namespace

const char kSetsMenuText[] = "方案";
const char kSaveSetItemText[] = "把已载入的地图存为方案…";
const char kDeleteSetItemText[] = "删除方案…";
const char kSetNameCaption[] = "存为方案";
const char kSetNamePrompt[] = "方案的名字：";
const char kEmptySetNameText[] = "请输入方案的名字。";

std::string switchItemText(const std::string& shownName) { return "换成方案“" + shownName + "”"; }

std::string replaceSetQuestion(const std::string& name)
{
    return "已经有名为“" + name + "”的方案。是否用现在载入的地图替换它？";
}

std::string savedSetText(const std::string& name, const std::vector<std::string>& maps)
{
    // An empty list is spelled out instead of joined, and it warns that switching to such a set
    // would unload every map.
    return "已存为方案“" + name + "”：" + (maps.empty() ? std::string("没有地图（换成它会卸载全部地图）") : joined(maps));
}

std::string deleteSetQuestion(const std::string& name)
{
    return "是否删除方案“" + name + "”？\r\n删除的只是这份名单，地图和流星目录都不会改动。";
}

std::string unknownSetText(const std::string& name) { return "方案“" + name + "”已不在方案文件中。"; }

std::string unreadableSetsText(const std::string& path, DWORD error)
{
    return "无法读取方案文件，什么也没有改动。\r\n文件：" + path + "\r\n原因：" + text::systemReason(error);
}

std::string unwritableSetsText(const std::string& path, DWORD error)
{
    return "无法保存方案文件，方案没有改动，原来的方案文件原样保留。\r\n文件：" + path + "\r\n原因：" +
           text::systemReason(error);
}

std::string setInPlaceText(const std::string& name, const std::vector<std::string>& missing)
{
    return "方案“" + name + "”的地图都已载入，什么也没有改动。" + missingLine(missing);
}

std::string switchQuestion(const std::string& name, const record::SwitchPlan& plan,
                           const record::SwitchConflicts& conflicts)
{
    // Lines are added only for the parts that are not empty. For example, takeOut {A}, load {B,C}
    // and 3 game files give the head, "卸载：A", "载入：B、C", the 3-file line and then the closing
    // question. A conflict section appears only when gameFiles is nonzero or maps is not empty.
    std::string question = "换成方案“" + name + "”：";
    if (!plan.takeOut.empty()) question += "\r\n卸载：" + joined(plan.takeOut);
    std::vector<std::string> loads;
    for (const record::SwitchMap& m : plan.load) loads.push_back(m.name);
    if (!loads.empty()) question += "\r\n载入：" + joined(loads);
    if (conflicts.gameFiles)
        question += "\r\n\r\n会替换流星目录中的" + std::to_string(conflicts.gameFiles) + "个文件，原文件保存在备份中。";
    if (!conflicts.maps.empty()) {
        question += "\r\n\r\n会替换已载入地图的文件：";
        for (const record::Overwritten& m : conflicts.maps)
            question += "\r\n" + m.map + "（" + std::to_string(m.files) + "个文件）";
    }
    return question + "\r\n\r\n是否继续？";
}

std::string switchedText(const std::string& name, const std::vector<std::string>& missing)
{
    return "已换成方案“" + name + "”！" + missingLine(missing);
}

std::string switchCancelledText(const std::string& name) { return "换成方案“" + name + "”已取消。"; }

std::string switchStoppedAtTakeOut(const std::string& name, const std::string& map)
{
    return "换成方案“" + name + "”在卸载地图" + map + "时停下了：";
}

std::string switchStoppedAtLoad(const std::string& name, const std::string& map)
{
    return "换成方案“" + name + "”在载入地图" + map + "时停下了：";
}

std::string switchStateText(const std::vector<std::string>& loadedNow, const std::vector<std::string>& notLoaded,
                            const std::vector<std::string>& missing)
{
    // Shows "无" when nothing is loaded. The two leading CRLFs set this state apart from the head
    // and body it is appended to.
    std::string text = "\r\n\r\n现在已载入：" + (loadedNow.empty() ? std::string("无") : joined(loadedNow));
    if (!notLoaded.empty()) text += "\r\n方案中没有载入的：" + joined(notLoaded);
    return text + missingLine(missing);
}

}  // namespace ui
