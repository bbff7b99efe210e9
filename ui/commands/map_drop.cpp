#include "ui/commands/map_drop.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "archive/archive_kind.h"
#include "archive/map_names.h"
#include "archive/map_unpack.h"
#include "archive/work_folder.h"
#include "common/folder_listing.h"
#include "common/gbk_path.h"
#include "common/path_forms.h"
#include "common/system_reason.h"
#include "record/install_store.h"
#include "record/player_folders.h"
#include "ui/boxes/message_box.h"
#include "ui/boxes/progress_dialog.h"
#include "ui/boxes/unpack_fault_text.h"
#include "ui/commands/folder_guard.h"
#include "ui/commands/folder_settings.h"
#include "ui/commands/map_commands.h"
#include "ui/commands/protected_folder.h"
#include "ui/commands/record_commands.h"
#include "ui/commands/shell_ops.h"
#include "ui/list/map_library.h"
#include "ui/list/map_list.h"
#include "ui/list/record_store_name.h"

namespace ui {

namespace {

constexpr char kWhatCanBeDropped[] = "可以拖到窗口上的是地图文件夹和.zip压缩包，它们会被加入地图目录。";
constexpr char kOtherArchiveReason[] = "Quenmark读不了这种压缩包";
constexpr char kOtherArchiveAdvice[] =
    ".rar、.7z等压缩包请先用解压软件解压，再把解压出来的地图文件夹拖到窗口上；"
    "也可以把地图文件夹放进地图目录，然后选择“刷新”。";
constexpr char kStoreNameReason[] = "以Quenmark备份开头的名字留给Quenmark保存原文件的文件夹，不能用作地图名";
constexpr std::size_t kMostNamesListed = 10;
// An archive declaring this much shows its progress dialog at once: at
// some 50-60 MB a second under Wine it takes over half a second anyway.
constexpr std::uint64_t kUnpackShownAtOnce = 32u << 20;

enum class Kind { Folder, Archive };

// One dropped item that will become a map.
struct Addition {
    Kind kind;
    std::string source;     // the dropped path
    std::string name;       // the map's name in the library
    bool replace = false;   // the player chose to replace a map of that name
    std::size_t order = 0;  // its place in the drop
};

struct DropTally {
    std::vector<Addition> added;
    std::vector<std::string> renamed;   // "“new name”（why the old one stayed）", one each
    std::vector<std::string> failures;  // "path（reason）", one each
    std::size_t refused = 0;            // items the system refused the library
};

std::string notAddedLine(const std::string& path, const std::string& reason) { return path + "（" + reason + "）"; }

std::string renamedLine(const std::string& name, const std::string& reason)
{
    return "“" + name + "”（" + reason + "）";
}

// A failure to write into the library: the system's refusal is counted
// for one offer to run as administrator, any other is listed.
void noteFailure(DropTally* tally, const std::string& source, DWORD error, const std::string& reason)
{
    if (deniedByWindows(error)) ++tally->refused;
    else tally->failures.push_back(notAddedLine(source, reason));
}

// What a dropped path becomes, or why it is left alone (null reason: it is
// taken). `home` is the library's paths::fullPath.
const char* classify(const std::string& path, const std::string& home, Addition* addition)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return "找不到它";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        const std::string folder = paths::fullPath(path);
        if (paths::sameName(folder, home)) return "它就是地图目录";
        if (paths::isInside(folder, home)) return "它已在地图目录中";
        if (paths::isInside(home, folder)) return "地图目录在它里面";
        addition->kind = Kind::Folder;
        addition->name = paths::lastName(path);
    } else {
        const std::string name = paths::lastName(path);
        if (archive::isOtherArchiveName(name)) return kOtherArchiveReason;
        if (!archive::isArchiveName(name)) return "它不是文件夹，也不是.zip压缩包";
        if (archive::beginsAsOtherArchive(path)) return kOtherArchiveReason;
        addition->kind = Kind::Archive;
        addition->name = archive::mapNameFromArchivePath(path);
    }
    if (!archive::isValidMapName(addition->name)) return "它的名字不能用作地图名";
    if (record::beginsWithStoreName(addition->name)) return kStoreNameReason;
    addition->source = path;
    return nullptr;
}

// One box for what was left out: at most kMostNamesListed lines, then
// `footer` (if any) after an empty line.
void reportNotAdded(const std::vector<std::string>& lines, const std::string& footer = std::string())
{
    std::string report = "下列项目没有加入地图目录：";
    for (std::size_t i = 0; i < lines.size() && i < kMostNamesListed; ++i) report += "\r\n" + lines[i];
    if (lines.size() > kMostNamesListed)
        report += "\r\n……另有" + std::to_string(lines.size() - kMostNamesListed) + "项";
    if (!footer.empty()) report += "\r\n\r\n" + footer;
    showMessage(report, MB_ICONWARNING);
}

// One box for the maps that took a new name because the folder of their
// own name was not to be replaced.
void reportRenamed(const std::vector<std::string>& lines)
{
    std::string report = "下列拖入的地图改用了新的名字，地图目录中同名的文件夹没有被替换：";
    for (std::size_t i = 0; i < lines.size() && i < kMostNamesListed; ++i) report += "\r\n" + lines[i];
    if (lines.size() > kMostNamesListed)
        report += "\r\n……另有" + std::to_string(lines.size() - kMostNamesListed) + "项";
    showMessage(report, MB_ICONINFORMATION);
}

// Settles every addition's name before anything is copied. A map of the
// library with that name is asked about, unless it is one of the player's
// folders (folder_guard.h), which a drop never replaces: the new map is
// numbered then, and the report says why. A name that an earlier item of
// the drop takes, or that a file holds, is simply numbered on. False when
// the player cancelled.
bool settleNames(const std::string& library, std::vector<Addition>* additions, DropTally* tally)
{
    const record::PlayerFolders player(gameDir);
    std::vector<std::string> reserved;
    const auto isReserved = [&reserved](const std::string& name) {
        for (const std::string& other : reserved)
            if (paths::sameName(other, name)) return true;
        return false;
    };
    std::vector<Addition> settled;
    for (Addition& addition : *additions) {
        const std::string numbered = archive::nextFreeMapName(library, addition.name, reserved);
        const std::string existing = paths::childPath(library, addition.name);
        std::string kept;  // why the map of that name may not be replaced
        if (!isReserved(addition.name) && files::folderExists(existing)) {
            kept = isRecordStore(existing) ? "“" + addition.name + "”是Quenmark保存原文件的文件夹"
                                           : replaceRefusal(player, existing, addition.name);
            if (kept.empty()) {
                const char* what = addition.kind == Kind::Folder ? "文件夹" : "压缩包";
                std::string question = "地图目录中已有地图“" + addition.name + "”。\r\n\r\n是：用拖入的" + what +
                                       "替换它\r\n";
                if (!numbered.empty()) question += "否：两个都保留，新的叫“" + numbered + "”\r\n";
                question += "取消：这次拖入的都不加入";
                const MessageAnswer answer = showMessage(question, MB_YESNOCANCEL | MB_ICONQUESTION);
                if (answer == MessageAnswer::Cancel) return false;
                addition.replace = answer == MessageAnswer::Yes;
            }
        }
        if (!addition.replace) {
            if (numbered.empty()) {
                tally->failures.push_back(notAddedLine(addition.source, "地图目录中没有可用的名字"));
                continue;
            }
            if (!kept.empty()) tally->renamed.push_back(renamedLine(numbered, kept));
            addition.name = numbered;
        }
        reserved.push_back(addition.name);
        settled.push_back(addition);
    }
    additions->swap(settled);
    return true;
}

// A map that was to replace a link got another name: the system kept the
// link, and nothing is ever moved or removed through one.
void notePlacedName(Addition* addition, const std::string& placed, DropTally* tally)
{
    if (placed.empty() || placed == addition->name) return;
    tally->renamed.push_back(renamedLine(placed, "“" + addition->name + "”是一个链接，Windows没有让Quenmark只删除链接本身"));
    addition->name = placed;
    addition->replace = false;
}

// All folders in one shell copy, each into a work folder of its own (into
// an existing folder, where every system's shell puts a copied folder
// under its own name); a map gets its name only when the whole copy
// succeeded.
void addFolders(const std::string& library, const std::vector<Addition>& folders, DropTally* tally)
{
    const std::string literalLibrary = paths::literalPath(library);
    std::vector<std::unique_ptr<archive::WorkFolder>> works;
    std::vector<const Addition*> copying;
    std::vector<std::string> sources, destinations;
    for (const Addition& folder : folders) {
        auto work = std::make_unique<archive::WorkFolder>();
        DWORD error = 0;
        if (literalLibrary.empty() || !work->create(literalLibrary, &error)) {
            noteFailure(tally, folder.source, error, text::systemReason(error));
            continue;
        }
        sources.push_back(folder.source);
        destinations.push_back(paths::withoutLiteralPrefix(work->mapFolder()));
        copying.push_back(&folder);
        works.push_back(std::move(work));
    }
    if (sources.empty()) return;
    // A cancelled or failed copy keeps none of them: the shell has said
    // what went wrong, and the work folders go with their owners.
    if (!copyEachWithShellProgress(sources, destinations)) return;
    for (std::size_t i = 0; i < works.size(); ++i) {
        DWORD error = 0;
        std::string placed;
        if (works[i]->adoptCopiedFolder(paths::lastName(copying[i]->source), &error) &&
            works[i]->install(copying[i]->name, copying[i]->replace, &error, &placed)) {
            Addition added = *copying[i];
            notePlacedName(&added, placed, tally);
            tally->added.push_back(added);
        } else
            noteFailure(tally, copying[i]->source, error, text::systemReason(error));
    }
}

void addArchive(const std::string& library, const Addition& zip, DropTally* tally)
{
    archive::UnpackResult result;
    bool done;
    {
        ProgressDialog progress("正在解压地图", "正在把" + paths::lastName(zip.source) + "解压为地图“" + zip.name + "”",
                                kUnpackShownAtOnce);
        archive::UnpackOptions options;
        options.replaceExisting = zip.replace;
        options.progress = [&progress](std::uint64_t unpacked, std::uint64_t total) {
            return progress.update(unpacked, total);
        };
        done = archive::unpackMapArchive(zip.source, library, zip.name, options, &result);
    }
    if (done) {
        Addition added = zip;
        notePlacedName(&added, result.mapName, tally);
        tally->added.push_back(added);
    } else if (result.outcome == archive::UnpackOutcome::WriteFailed)
        noteFailure(tally, zip.source, result.error, unpackFaultText(result, zip.name));
    else if (result.outcome != archive::UnpackOutcome::Cancelled)
        tally->failures.push_back(notAddedLine(zip.source, unpackFaultText(result, zip.name)));
}

// A loaded map that the drop replaced: the game folder still holds the
// version it replaced, so the player is asked whether to load the new one,
// which then goes as any second load of a map goes (the earlier load taken
// out first, with the same questions).
void offerNewVersions(const std::vector<Addition>& added)
{
    if (gameDir.empty()) return;
    for (const Addition& addition : added) {
        if (!addition.replace || !isLoaded(record::loadedMaps(gameDir), addition.name)) continue;
        const std::string question = "“" + addition.name + "”已载入流星目录。是否换成刚拖入的新版本？";
        if (showMessage(question, MB_YESNO | MB_ICONQUESTION) != MessageAnswer::Yes) continue;
        maplist::select(maplist::find(addition.name));
        loadSelectedMap();
    }
}

void selectFirstAdded(const std::vector<Addition>& added)
{
    const Addition* first = nullptr;
    for (const Addition& addition : added)
        if (!first || addition.order < first->order) first = &addition;
    if (first) maplist::select(maplist::find(first->name));
}

}  // namespace

void addDroppedMaps(const std::vector<std::string>& paths)
{
    if (paths.empty()) return;
    const std::string library = listedLibrary();
    // Maps go where the list was read from; a folder typed into the box
    // since then is not what the player sees listed.
    if (!mapDir.empty() && mapDir != library && !paths::sameName(paths::fullPath(mapDir), paths::fullPath(library))) {
        showMessage("“地图：”里的地图目录还没有列出。请先选择“刷新”，再把地图拖到窗口上。", MB_ICONWARNING);
        return;
    }
    if (library.empty() || !files::folderExists(library)) {
        showMessage(std::string("请先设置地图目录，再把地图拖到窗口上。\r\n\r\n") + kWhatCanBeDropped, MB_ICONWARNING);
        return;
    }

    const std::string home = paths::fullPath(library);
    std::vector<Addition> additions;
    std::vector<std::string> refusals;
    bool otherArchives = false;
    for (const std::string& path : paths) {
        Addition addition;
        addition.order = additions.size() + refusals.size();
        if (const char* reason = classify(path, home, &addition)) {
            refusals.push_back(notAddedLine(path, reason));
            otherArchives = otherArchives || reason == kOtherArchiveReason;
        } else {
            additions.push_back(addition);
        }
    }
    if (!refusals.empty())
        reportNotAdded(refusals, otherArchives ? std::string(kWhatCanBeDropped) + "\r\n" + kOtherArchiveAdvice
                                               : std::string(kWhatCanBeDropped));
    if (additions.empty()) return;

    // What an earlier run left half done must not count as taken names.
    archive::cleanUpLeftovers(library);
    DropTally tally;
    if (!settleNames(library, &additions, &tally)) return;

    std::vector<Addition> folders;
    for (const Addition& addition : additions)
        if (addition.kind == Kind::Folder) folders.push_back(addition);
    addFolders(library, folders, &tally);
    for (const Addition& addition : additions)
        if (addition.kind == Kind::Archive) addArchive(library, addition, &tally);

    refreshMapList();
    selectFirstAdded(tally.added);
    if (!tally.renamed.empty()) reportRenamed(tally.renamed);
    if (!tally.failures.empty()) reportNotAdded(tally.failures);
    if (tally.refused)
        offerAdministratorRun(library, std::to_string(tally.refused) + "项拖入的地图没有加入地图目录。");
    offerNewVersions(tally.added);
}

}  // namespace ui
