/*
 * Decides from a folder's relation to the game folder and the stores whether a map command may
 * touch it, and words the refusal in GBK. playerFolderRefusal asks a record::PlayerFolders built
 * from gameDir for the relation and tests it against the use. If the use is refused, it adds a
 * use-specific tail to the clause. replaceRefusal takes the caller's PlayerFolders and returns the
 * bare clause for any relation but None.
 */
#include "ui/commands/folder_guard.h"

#include "common/system_reason.h"
#include "ui/commands/folder_settings.h"

namespace ui {

namespace {

using Kind = record::FolderRelation::Kind;

constexpr char kStoreWords[] = "Quenmark保存原文件的文件夹";

// InsideGame blocks only Load, while IsGame and HoldsGame block Delete and Load but allow Open.
// Stores and unreadable folders block all three uses, and a kind outside the switch is refused.
bool refuses(MapUse use, Kind kind)
{
    switch (kind) {
    case Kind::None: return false;
    case Kind::InsideGame: return use == MapUse::Load;
    case Kind::IsGame:
    case Kind::HoldsGame: return use != MapUse::Open;
    case Kind::IsStore:
    case Kind::InsideStore:
    case Kind::Unreadable: return true;
    }
    return true;
}

const char* verbOf(MapUse use)
{
    switch (use) {
    case MapUse::Delete: return "删除";
    case MapUse::Load: return "载入";
    case MapUse::Open: return "打开";
    }
    return "";
}

// "“entry”是流星目录" and the like: what the folder is to the player.
std::string clause(const record::FolderRelation& relation, const std::string& entry)
{
    const std::string quoted = "“" + entry + "”";
    switch (relation.kind) {
    case Kind::IsGame: return quoted + "是流星目录";
    case Kind::HoldsGame: return quoted + "包含流星目录";
    case Kind::InsideGame: return quoted + "在流星目录里";
    case Kind::IsStore: return quoted + "是" + kStoreWords;
    case Kind::InsideStore: return quoted + "在" + kStoreWords + "里";
    case Kind::Unreadable:
        return "无法确认" + quoted + "是不是流星目录或" + kStoreWords + "（" + relation.path + "：" +
               text::systemReason(relation.error) + "）";
    case Kind::None: break;
    }
    return std::string();
}

}  // namespace

std::string playerFolderRefusal(const std::string& map, const std::string& entry, MapUse use)
{
    const record::FolderRelation relation = record::PlayerFolders(gameDir).relationOf(map);
    // This test runs first, so a relation the use allows (IsGame with Open, say) gives an empty
    // text, and the switch below sees only refused kinds.
    if (!refuses(use, relation.kind)) return std::string();
    const std::string verb = verbOf(use);
    switch (relation.kind) {
    case Kind::IsGame:
    case Kind::HoldsGame:
    case Kind::InsideGame: return clause(relation, entry) + "，不能作为地图" + verb + "。\r\n流星目录：" + gameDir;
    case Kind::IsStore:
    case Kind::InsideStore:
        return clause(relation, entry) + "，不是地图，不能删除、打开或载入。\r\n" + kStoreWords + "：" + relation.path;
    case Kind::Unreadable: return clause(relation, entry) + "，所以没有" + verb + "它。";
    case Kind::None: break;
    }
    return std::string();
}

std::string replaceRefusal(const record::PlayerFolders& folders, const std::string& map, const std::string& name)
{
    const record::FolderRelation relation = folders.relationOf(map);
    return relation.kind == Kind::None ? std::string() : clause(relation, name);
}

}  // namespace ui
