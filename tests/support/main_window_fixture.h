// A real main window in the test process, prepared as the program's start-up
// prepares it (OLE, GDI+, the skin object, common controls), with the program
// folder pointed at a scratch folder so nothing outside it is touched.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/process_state.h"
#include "app/startup.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/pump.h"
#include "ui/commands/folder_settings.h"
#include "ui/window/main_window.h"

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::prepareProcess();
        app::exeDir = run.path();
        ui::gameDir.clear();
        ui::mapDir.clear();
    }
    void TearDown() override
    {
        if (ui::mainWindow()) DestroyWindow(ui::mainWindow());
    }

    HWND create()
    {
        window = ui::createMapManagerWindow();
        return window;
    }
    HWND ctl(ui::Role role) const { return ui::control(role); }

    // A real right press in the list's client area, over the selected entry
    // (the first when none is), with `keys` pressed in the menu it opens;
    // the cursor's place at the press goes to `cursor`.
    testing_support::MenuWatcher::Seen rightClickList(std::vector<WPARAM> keys, POINT* cursor = nullptr)
    {
        // A menu that lost its activation before its keys chose anything is
        // opened again: nothing ran, so the press is the same as the first.
        testing_support::MenuWatcher::Seen seen;
        for (int attempt = 0; attempt < 3; ++attempt) {
            seen = rightClickListOnce(keys, cursor);
            if (!seen.closedEarly) break;
        }
        return seen;
    }

private:
    testing_support::MenuWatcher::Seen rightClickListOnce(std::vector<WPARAM> keys, POINT* cursor)
    {
        // An answered box lingers hidden for a while, and activation comes
        // as messages: until both are through, the pop-up can lose its
        // activation and close at once.
        testing_support::pumpThroughFilterUntil([] { return !testing_support::anyOwnDialog(); }, 5000);
        SetForegroundWindow(window);
        testing_support::pumpThroughFilterFor(20);
        // On the selected entry, which a right click would select anyway.
        HWND list = ctl(ui::Role::mapList);
        RECT row = {0, 0, 20, 10};
        const LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
        if (selected >= 0) SendMessageA(list, LB_GETITEMRECT, selected, reinterpret_cast<LPARAM>(&row));
        const POINT inList = {10, (row.top + row.bottom) / 2};
        POINT p = inList;
        ClientToScreen(list, &p);
        SetCursorPos(p.x, p.y);
        if (cursor) GetCursorPos(cursor);
        testing_support::MenuWatcher watcher(window, std::move(keys));
        SendMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(inList.x, inList.y));
        SendMessageA(list, WM_RBUTTONUP, 0, MAKELPARAM(inList.x, inList.y));
        testing_support::MenuWatcher::Seen seen = watcher.join();
        testing_support::pumpThroughFilterFor(50);
        return seen;
    }

protected:
    testing_support::TempDir run{"qmrun"};
    HWND window = nullptr;
};
