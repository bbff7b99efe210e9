// The definition of the main window: its size and its eleven controls, as
// data. Rows are in definition order, which is also the Z order (first row
// on top); the tab order is the reverse of it.
#pragma once

#include <windows.h>

namespace ui {

enum class Role {
    chooseMapDirButton,
    chooseGameDirButton,
    mapDirEdit,
    gameDirEdit,
    exitButton,
    helpButton,
    mapDirLabel,
    gameDirLabel,
    deleteMapButton,
    loadMapButton,
    mapList,
};
constexpr int kControlCount = 11;

enum class ControlKind { Button, Edit, Label, List };

struct ControlDef {
    Role role;
    const char* name;   // the control's name in the window definition
    ControlKind kind;
    int x, y, width, height;
    const char* text;
    bool tabStop;
    int id;             // control identifier, the WM_COMMAND source
};

// Indexed by Role.
extern const ControlDef kControls[kControlCount];

constexpr int kWindowWidth = 311;
constexpr int kWindowHeight = 274;
constexpr char kWindowTitle[] = "Quenmark";

// Command identifiers of the list menu's items: "刷新" from the hidden
// menu, then the install-record items added when the menu pops up.
constexpr int kRefreshCommand = 40001;
constexpr int kUninstallCommand = 40002;
constexpr int kRestoreAllCommand = 40003;
constexpr int kLoadedMapsLine = 40004;  // "已载入：无", disabled: it only informs
constexpr int kDamagedRecordLine = 40005;  // likewise, only while a record is damaged
// The sub-menu "已载入（N）": one item for each loaded map, in load order.
constexpr int kLoadedMapFirst = 41000;
constexpr int kLoadedMapLimit = 1000;
// The sub-menu "方案": its first item, then one item for each set, and
// under "删除方案…" one more for each set.
constexpr int kSaveSetCommand = 40006;
constexpr int kSwitchSetFirst = 42000;
constexpr int kDeleteSetFirst = 43000;
constexpr int kSetLimit = 1000;

}  // namespace ui
