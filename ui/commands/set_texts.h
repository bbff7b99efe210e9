// The words of the sets (方案): the menu's items, the name box, the
// questions and the reports, in one place.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "record/map_switch.h"

namespace ui {

extern const char kSetsMenuText[];       // "方案"
extern const char kSaveSetItemText[];    // "把已载入的地图存为方案…"
extern const char kDeleteSetItemText[];  // "删除方案…"
// "换成方案“<name>”", the name as the menu shows it.
std::string switchItemText(const std::string& shownName);

extern const char kSetNameCaption[];
extern const char kSetNamePrompt[];
extern const char kEmptySetNameText[];

std::string replaceSetQuestion(const std::string& name);
std::string savedSetText(const std::string& name, const std::vector<std::string>& maps);
std::string deleteSetQuestion(const std::string& name);
std::string unknownSetText(const std::string& name);

// The sets file could not be read or written; nothing was changed in it.
std::string unreadableSetsText(const std::string& path, DWORD error);
std::string unwritableSetsText(const std::string& path, DWORD error);

// Nothing to take out or load: the set is in place already.
std::string setInPlaceText(const std::string& name, const std::vector<std::string>& missing);

// The one question before a switch that replaces files.
std::string switchQuestion(const std::string& name, const record::SwitchPlan& plan,
                           const record::SwitchConflicts& conflicts);

// The box after a switch that ran through.
std::string switchedText(const std::string& name, const std::vector<std::string>& missing);

// The first line of the box of a switch that stopped.
std::string switchCancelledText(const std::string& name);
std::string switchStoppedAtTakeOut(const std::string& name, const std::string& map);
std::string switchStoppedAtLoad(const std::string& name, const std::string& map);

// What a switch that stopped leaves: the maps loaded now, the set's maps
// that are not, and those the library no longer has.
std::string switchStateText(const std::vector<std::string>& loadedNow, const std::vector<std::string>& notLoaded,
                            const std::vector<std::string>& missing);

}  // namespace ui
