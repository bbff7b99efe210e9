#include "ui/commands/list_menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/scoped_win.h"
#include "ui/commands/map_sets.h"
#include "ui/commands/set_texts.h"
#include "ui/controls/window_handles.h"
#include "ui/controls/window_layout.h"
#include "ui/list/loaded_maps.h"

namespace ui {

namespace {

// A fresh pop-up holding copies of the hidden list menu's items.
HMENU buildPopup()
{
    HMENU popup = CreatePopupMenu();
    HMENU items = GetSubMenu(listMenu(), 0);
    const int count = GetMenuItemCount(items);
    for (int i = 0; i < count; ++i) {
        char text[128] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof(text);
        if (GetMenuItemInfoA(items, i, TRUE, &info))
            AppendMenuA(popup, MF_STRING, info.wID, text);
    }
    return popup;
}

// A map's name as a menu shows it: a menu takes "&" as the mark of the
// next letter's underline, so "A&B图" would show as "AB图". No GBK trail
// byte is 0x26, so every "&" is one of its own.
std::string menuText(const std::string& name)
{
    std::string shown;
    shown.reserve(name.size() + 2);
    for (char c : name) {
        if (c == '&') shown += '&';
        shown += c;
    }
    return shown;
}

// The names of the last menu's sub-menu, by position: its commands arrive
// after the menu is gone.
std::vector<std::string>& menuNames()
{
    static std::vector<std::string> names;
    return names;
}

// Below "刷新": the install record of the current game folder. A right
// click does not move the selection, so the take-out names its map.
void appendRecordItems(HMENU popup)
{
    const RecordMenuState state = recordMenuState();
    const auto enabledIf = [](bool on) { return on ? MF_ENABLED : MF_GRAYED; };
    AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    const std::string uninstall = state.selectedLoaded ? "卸载“" + menuText(state.selectedName) + "”" : "卸载此地图";
    AppendMenuA(popup, MF_STRING | enabledIf(state.selectedLoaded), kUninstallCommand, uninstall.c_str());
    AppendMenuA(popup, MF_STRING | enabledIf(state.anyLoaded), kRestoreAllCommand, "还原全部原文件");
    menuNames() = state.loadedNames;
    if (menuNames().size() > static_cast<std::size_t>(kLoadedMapLimit)) menuNames().resize(kLoadedMapLimit);
    if (menuNames().empty()) {
        AppendMenuA(popup, MF_STRING | MF_GRAYED, kLoadedMapsLine, "已载入：无");
    } else {
        // Appended, the sub-menu belongs to the pop-up and goes with it.
        HMENU loaded = CreatePopupMenu();
        for (std::size_t i = 0; i < menuNames().size(); ++i)
            AppendMenuA(loaded, MF_STRING, kLoadedMapFirst + static_cast<UINT>(i), menuText(menuNames()[i]).c_str());
        const std::string title = "已载入（" + std::to_string(state.loadedNames.size()) + "）";
        AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(loaded), title.c_str());
    }
    if (state.damaged) AppendMenuA(popup, MF_STRING | MF_GRAYED, kDamagedRecordLine, kDamagedRecordText);
}

// The names of the last menu's sets, by position, as for the loaded maps.
std::vector<std::string>& setNames()
{
    static std::vector<std::string> names;
    return names;
}

// Last: the sets. A file that cannot be read shows none; saving one says why.
void appendSetItems(HMENU popup)
{
    setNames().clear();
    for (const MapSet& set : readSets().sets) setNames().push_back(set.name);
    if (setNames().size() > static_cast<std::size_t>(kSetLimit)) setNames().resize(kSetLimit);
    HMENU sets = CreatePopupMenu();
    HMENU deleting = CreatePopupMenu();
    AppendMenuA(sets, MF_STRING, kSaveSetCommand, kSaveSetItemText);
    for (std::size_t i = 0; i < setNames().size(); ++i) {
        const std::string shown = menuText(setNames()[i]);
        AppendMenuA(sets, MF_STRING, kSwitchSetFirst + static_cast<UINT>(i), switchItemText(shown).c_str());
        AppendMenuA(deleting, MF_STRING, kDeleteSetFirst + static_cast<UINT>(i), shown.c_str());
    }
    AppendMenuA(sets, MF_POPUP | (setNames().empty() ? MF_GRAYED : MF_ENABLED), reinterpret_cast<UINT_PTR>(deleting),
                kDeleteSetItemText);
    AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sets), kSetsMenuText);
}

}  // namespace

bool loadedMapOfCommand(int command, std::string* name)
{
    const int index = command - kLoadedMapFirst;
    if (index < 0 || static_cast<std::size_t>(index) >= menuNames().size()) return false;
    *name = menuNames()[static_cast<std::size_t>(index)];
    return true;
}

bool setOfCommand(int command, std::string* name, bool* deleting)
{
    *deleting = command >= kDeleteSetFirst;
    const int index = command - (*deleting ? kDeleteSetFirst : kSwitchSetFirst);
    if (index < 0 || static_cast<std::size_t>(index) >= setNames().size()) return false;
    *name = setNames()[static_cast<std::size_t>(index)];
    return true;
}

namespace {

void trackListMenu(POINT at, UINT alignment)
{
    HWND owner = mainWindow();
    win::ScopedMenu popup(buildPopup());
    appendRecordItems(popup.get());
    appendSetItems(popup.get());
    SetForegroundWindow(owner);
    TrackPopupMenu(popup.get(), alignment, at.x, at.y, 0, owner, nullptr);
    // Lets the menu close properly when the user clicks elsewhere.
    PostMessageA(owner, WM_NULL, 0, 0);
}

}  // namespace

void showListMenu(POINT, UINT)
{
    POINT cursor;
    GetCursorPos(&cursor);
    trackListMenu({cursor.x - 5, cursor.y - 5}, TPM_RIGHTALIGN);
}

void showListMenuAtSelection()
{
    HWND list = control(Role::mapList);
    RECT row = {};
    const LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (selected < 0 || SendMessageA(list, LB_GETITEMRECT, selected, reinterpret_cast<LPARAM>(&row)) == LB_ERR)
        row = {0, 0, 0, 0};
    // Inside the list: a row scrolled out of sight puts the menu at its edge.
    RECT client;
    GetClientRect(list, &client);
    POINT at = {client.left + 8, std::max(client.top, std::min<LONG>(row.bottom, client.bottom))};
    ClientToScreen(list, &at);
    trackListMenu(at, TPM_LEFTALIGN | TPM_TOPALIGN);
}

}  // namespace ui
