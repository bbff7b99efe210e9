#include "ui/list_menu.h"

#include "common/scoped_win.h"
#include "ui/main_window.h"
#include "ui/record_commands.h"
#include "ui/window_layout.h"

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

// Below "刷新": the install record of the current game folder.
void appendRecordItems(HMENU popup)
{
    const RecordMenuState state = recordMenuState();
    const auto enabledIf = [](bool on) { return on ? MF_ENABLED : MF_GRAYED; };
    AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(popup, MF_STRING | enabledIf(state.selectedLoaded), kUninstallCommand, "卸载此地图");
    AppendMenuA(popup, MF_STRING | enabledIf(state.anyLoaded), kRestoreAllCommand, "还原全部原文件");
    AppendMenuA(popup, MF_STRING | MF_GRAYED, kLoadedMapsLine, state.loadedLine.c_str());
    if (state.damaged) AppendMenuA(popup, MF_STRING | MF_GRAYED, kDamagedRecordLine, kDamagedRecordText);
}

}  // namespace

void showListMenu(POINT, UINT)
{
    HWND owner = mainWindow();
    win::ScopedMenu popup(buildPopup());
    appendRecordItems(popup.get());
    POINT cursor;
    GetCursorPos(&cursor);
    SetForegroundWindow(owner);
    TrackPopupMenu(popup.get(), TPM_RIGHTALIGN, cursor.x - 5, cursor.y - 5, 0, owner, nullptr);
    // Lets the menu close properly when the user clicks elsewhere.
    PostMessageA(owner, WM_NULL, 0, 0);
}

}  // namespace ui
