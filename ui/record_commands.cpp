#include "ui/record_commands.h"

#include <windows.h>

#include "common/ansi_text.h"
#include "common/system_reason.h"
#include "ui/folder_settings.h"
#include "ui/map_commands.h"
#include "ui/message_box.h"

namespace ui {

namespace {

// The boxes of both commands: Yes/No first, then the outcome.
void takeOutAfterAsking(const std::string& question, const std::string& success,
                        std::vector<record::Leftover> (*takeOut)(const std::string&, const std::string&),
                        const std::string& mapName)
{
    if (showMessage(question, MB_YESNO | MB_ICONQUESTION) != MessageAnswer::Yes) return;
    const std::vector<record::Leftover> leftovers = takeOut(gameDir, mapName);
    if (leftovers.empty())
        showMessage(success, MB_ICONINFORMATION);
    else
        showMessage(leftoverReport(leftovers), MB_ICONWARNING);
}

std::vector<record::Leftover> takeOutEverything(const std::string& game, const std::string&)
{
    return record::takeOutAll(game);
}

}  // namespace

std::string loadedLine(const std::vector<record::LoadedMap>& maps)
{
    // A map loaded again (its earlier load kept for a file that could not
    // be put back) is named once, at its newest place.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        bool later = false;
        for (std::size_t j = i + 1; j < maps.size() && !later; ++j) later = text::sameName(maps[i].name, maps[j].name);
        if (!later) names.push_back(maps[i].name);
    }
    if (names.empty()) return "已载入：无";
    std::string line = "已载入：";
    for (std::size_t i = 0; i < names.size() && i < kLoadedLineNames; ++i) {
        if (i) line += "、";
        line += names[i];
    }
    if (names.size() > kLoadedLineNames) line += "等" + std::to_string(names.size()) + "个";
    return line;
}

std::string leftoverReport(const std::vector<record::Leftover>& leftovers)
{
    std::string report = "以下文件未能还原，原文件仍保存在备份中。处理后再次选择此命令即可重试：\r\n";
    for (std::size_t i = 0; i < leftovers.size() && i < kReportedFiles; ++i) {
        const record::Leftover& l = leftovers[i];
        report += l.path + "（" + (l.error ? text::systemReason(l.error) : std::string("载入后已被改动")) + "）\r\n";
    }
    if (leftovers.size() > kReportedFiles)
        report += "……另有" + std::to_string(leftovers.size() - kReportedFiles) + "个文件\r\n";
    report.resize(report.size() - 2);
    return report;
}

std::string refusalText(const record::LoadRefusal& refusal)
{
    using Why = record::LoadRefusal::Why;
    switch (refusal.why) {
    case Why::MapUnreadable:
        return "无法读取地图文件夹，地图未载入。";
    case Why::LinkInMap:
        return "地图中含有链接，载入后无法完整卸载，地图未载入：\r\n" + refusal.path;
    case Why::ReservedName:
        return "地图中含有与备份文件夹同名的项，地图未载入：\r\n" + refusal.path;
    case Why::KindClash:
        return "地图中的一项与流星目录中的同名项一个是文件、一个是文件夹，地图未载入：\r\n" + refusal.path;
    case Why::CannotSave:
        return "无法保存将被替换的原文件，地图未载入，流星目录没有改动。\r\n文件：" + refusal.path +
               "\r\n原因：" + text::systemReason(refusal.error);
    }
    return std::string();
}

RecordMenuState recordMenuState()
{
    RecordMenuState state;
    const std::vector<record::LoadedMap> maps =
        gameDir.empty() ? std::vector<record::LoadedMap>() : record::loadedMaps(gameDir);
    state.anyLoaded = !maps.empty();
    const std::string selected = selectedMapName();
    for (const record::LoadedMap& map : maps)
        if (!selected.empty() && text::sameName(map.name, selected)) state.selectedLoaded = true;
    state.loadedLine = loadedLine(maps);
    return state;
}

void uninstallSelectedMap()
{
    const std::string name = selectedMapName();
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
