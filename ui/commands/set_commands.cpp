#include "ui/commands/set_commands.h"

#include <windows.h>

#include "common/folder_listing.h"
#include "common/gbk_path.h"
#include "common/path_forms.h"
#include "record/install_store.h"
#include "record/map_switch.h"
#include "ui/boxes/message_box.h"
#include "ui/boxes/name_box.h"
#include "ui/boxes/progress_dialog.h"
#include "ui/boxes/running_game.h"
#include "ui/commands/folder_guard.h"
#include "ui/commands/folder_settings.h"
#include "ui/commands/map_commands.h"
#include "ui/commands/map_sets.h"
#include "ui/commands/record_commands.h"
#include "ui/commands/set_texts.h"
#include "ui/commands/shell_ops.h"
#include "ui/controls/window_handles.h"
#include "ui/list/loaded_maps.h"
#include "ui/list/map_library.h"

namespace ui {

namespace {

// The sets as the file holds them now; false after telling why it could
// not be read.
bool readSetsOrSay(std::vector<MapSet>* sets)
{
    SetsRead read = readSets();
    if (read.error) {
        showMessage(unreadableSetsText(setsFilePath(), read.error), MB_ICONWARNING);
        return false;
    }
    *sets = std::move(read.sets);
    return true;
}

bool writeSetsOrSay(const std::vector<MapSet>& sets)
{
    const DWORD error = writeSets(sets);
    if (error) showMessage(unwritableSetsText(setsFilePath(), error), MB_ICONWARNING);
    return !error;
}

// The set's maps with their folders in the listed library; a map the
// library no longer has, or one the shell could not copy, has none.
std::vector<record::SwitchMap> wantedMaps(const MapSet& set)
{
    std::vector<record::SwitchMap> wanted;
    const std::string& library = listedLibrary();
    for (const std::string& name : set.maps) {
        std::string folder = library.empty() || !isMapName(name) ? std::string() : paths::childPath(library, name);
        if (!folder.empty() && (!files::folderExists(folder) || paths::shellPath(folder).empty())) folder.clear();
        wanted.push_back({name, folder});
    }
    return wanted;
}

// The copy of one map of a switch: the question was asked for the whole
// switch and the progress is its own, so the shell shows nothing.
bool copyMapQuietly(const record::SwitchMap& map)
{
    return copyQuietly(gameDir + "\\", {paths::shellPath(map.folder) + "\\*"});
}

// The library folder the plan loads the map `name` from.
std::string mapFolderOf(const record::SwitchPlan& plan, const std::string& name)
{
    for (const record::SwitchMap& m : plan.load)
        if (m.name == name) return m.folder;
    return std::string();
}

// The one box after a switch that did not run through: what stopped it
// and where the game folder stands now. When Windows refused the program
// the game folder or the map, the box offers a run as administrator.
void reportStoppedSwitch(const MapSet& set, const record::SwitchPlan& plan, const record::SwitchResult& result)
{
    using End = record::SwitchResult::End;
    const std::vector<record::LoadedMap> maps = record::loadedMaps(gameDir);
    std::vector<std::string> notLoaded;
    for (const record::SwitchMap& m : plan.load)
        if (!isLoaded(maps, m.name)) notLoaded.push_back(m.name);
    const std::string state =
        switchStateText(loadedNames(maps), notLoaded, plan.missing) + unremovedNote(result.unremoved);
    if (result.end == End::Cancelled) {
        showMessage(switchCancelledText(set.name) + state, MB_ICONWARNING);
        return;
    }
    if (result.end == End::TakeOutStopped) {
        const record::CommandResult& out = result.takeOut;
        const std::string head = switchStoppedAtTakeOut(set.name, result.stoppedAt) + "\r\n";
        if (offeredForRefusal(out, head, state)) return;
        showMessage(head + (out.halt != record::Halt::None ? haltText(out) : leftoverReport(out.leftovers)) + state,
                    MB_ICONWARNING);
        offerToKeepChanged(out.leftovers);
        return;
    }
    const std::string head = switchStoppedAtLoad(set.name, result.stoppedAt) + "\r\n";
    if (offeredForRefusedLoad(result.load, mapFolderOf(plan, result.stoppedAt), head, state)) return;
    showMessage(head + loadOutcomeText(result.load, result.stoppedAt, false) + state, MB_ICONWARNING);
}

}  // namespace

void saveLoadedMapsAsSet()
{
    if (gameDir.empty()) return;
    // With nothing loaded the set is empty: switching to it takes every
    // load out.
    const std::vector<std::string> maps = loadedNames(record::loadedMaps(gameDir));
    std::vector<MapSet> sets;
    if (!readSetsOrSay(&sets)) return;
    std::string name;
    for (;;) {
        if (!askForName(mainWindow(), kSetNameCaption, kSetNamePrompt, &name)) return;
        if (name.empty()) showMessage(kEmptySetNameText, MB_ICONWARNING);
        else if (!findSet(sets, name) ||
                 showMessage(replaceSetQuestion(name), MB_YESNO | MB_ICONQUESTION) == MessageAnswer::Yes)
            break;
    }
    const MapSet* taken = findSet(sets, name);
    if (taken) sets[static_cast<std::size_t>(taken - sets.data())] = {name, maps};
    else sets.push_back({name, maps});
    if (writeSetsOrSay(sets)) showMessage(savedSetText(name, maps), MB_ICONINFORMATION);
}

void deleteSet(const std::string& name)
{
    if (showMessage(deleteSetQuestion(name), MB_YESNO | MB_ICONQUESTION) != MessageAnswer::Yes) return;
    std::vector<MapSet> sets;
    if (!readSetsOrSay(&sets)) return;
    const MapSet* set = findSet(sets, name);
    if (!set) return;
    sets.erase(sets.begin() + (set - sets.data()));
    writeSetsOrSay(sets);
}

void switchToSet(const std::string& name)
{
    if (gameDir.empty()) {
        showMessage("请先设置流星目录！", MB_OK);
        return;
    }
    std::vector<MapSet> sets;
    if (!readSetsOrSay(&sets)) return;
    const MapSet* found = findSet(sets, name);
    if (!found) {
        showMessage(unknownSetText(name), MB_ICONWARNING);
        return;
    }
    const MapSet set = *found;
    const record::SwitchPlan plan = record::planSwitch(gameDir, wantedMaps(set));
    if (plan.halt.halt != record::Halt::None) {
        reportHalt(plan.halt);
        return;
    }
    if (plan.empty()) {
        showMessage(setInPlaceText(set.name, plan.missing), plan.missing.empty() ? MB_ICONINFORMATION : MB_ICONWARNING);
        return;
    }
    // A map folder a load refuses (the game folder, one holding or inside
    // it, a store) stops the switch before anything changes, as it stops
    // the load command.
    for (const record::SwitchMap& m : plan.load) {
        const std::string refusal = playerFolderRefusal(m.folder, m.name, MapUse::Load);
        if (!refusal.empty()) {
            showMessage(refusal, MB_ICONWARNING);
            return;
        }
    }
    if (!gameHasEnded(gameDir)) return;
    const record::SwitchConflicts conflicts = record::switchConflicts(gameDir, plan);
    if (conflicts.any() &&
        showMessage(switchQuestion(set.name, plan, conflicts), MB_YESNO | MB_ICONQUESTION) != MessageAnswer::Yes)
        return;

    record::SwitchResult result;
    {
        // Two steps or more take long enough for the window at once.
        ProgressDialog progress("正在换方案", "正在换成方案“" + set.name + "”", 2);
        result = record::runSwitch(gameDir, plan, copyMapQuietly, [&progress](std::size_t done, std::size_t total) {
            return progress.update(done, total);
        });
    }
    using End = record::SwitchResult::End;
    // A first step that changed nothing is told as the command alone would
    // tell it, with its way on (setting a damaged store aside, running as
    // administrator).
    if (!result.stepsDone && result.end == End::TakeOutStopped && result.takeOut.halt != record::Halt::None &&
        result.takeOut.halt != record::Halt::RecordFault) {
        if (!offeredForRefusal(result.takeOut)) reportHalt(result.takeOut);
        return;
    }
    if (!result.stepsDone && result.end == End::LoadStopped && result.load.outcome == record::LoadOutcome::Refused &&
        !result.load.gameChanged) {
        reportRefusedLoad(result.load, plan.load.front().folder, plan.load.front().name);
        return;
    }
    if (result.end != End::Done) {
        reportStoppedSwitch(set, plan, result);
        return;
    }
    showMessage(switchedText(set.name, plan.missing) + unremovedNote(result.unremoved),
                plan.missing.empty() ? MB_OK : MB_ICONWARNING);
}

}  // namespace ui
