/*
 * Builds the main window through the fixture and checks how the button skin left its controls:
 * each of the six buttons carries the PngControl properties with three bound images and the
 * owner-draw style, while the edits and the list carry none. The second test shows that once the
 * window itself is subclassed, a button click still reaches the handler set in ui::events().
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "app/process_state.h"
#include "skin/png_control.h"
#include "skin/properties.h"
#include "support/main_window_fixture.h"
#include "ui/commands/folder_settings.h"
#include "ui/controls/button_skins.h"
#include "ui/controls/events.h"
#include "ui/window/main_window.h"

using namespace ui;

TEST_F(MainWindowFixture, EveryButtonIsBoundWithThreeImages)
{
    ASSERT_TRUE(create());
    const Role buttons[] = {Role::exitButton, Role::loadMapButton, Role::deleteMapButton,
                            Role::helpButton, Role::chooseGameDirButton, Role::chooseMapDirButton};
    for (Role role : buttons) {
        HWND b = ctl(role);
        SCOPED_TRACE(kControls[static_cast<int>(role)].name);
        EXPECT_EQ(3, reinterpret_cast<INT_PTR>(GetPropA(b, "PngControl_Type")));
        EXPECT_NE(nullptr, GetPropA(b, "PngControl_WndProc"));
        EXPECT_NE(nullptr, GetPropA(b, "PngControl_NormalImage"));
        EXPECT_NE(nullptr, GetPropA(b, "PngControl_OverlImage"));
        EXPECT_NE(nullptr, GetPropA(b, "PngControl_DownImage"));
        // Only three images are bound, so the disabled image stays unset.
        EXPECT_EQ(nullptr, GetPropA(b, "PngControl_DisableImage"));
        EXPECT_EQ(BS_OWNERDRAW, GetWindowLongPtrA(b, GWL_STYLE) & BS_TYPEMASK);
    }
    // The "+" buttons decode their own copies of the shared bytes.
    EXPECT_NE(GetPropA(ctl(Role::chooseGameDirButton), "PngControl_NormalImage"),
              GetPropA(ctl(Role::chooseMapDirButton), "PngControl_NormalImage"));
    for (Role role : {Role::gameDirEdit, Role::mapDirEdit, Role::mapList})
        EXPECT_EQ(nullptr, GetPropA(ctl(role), "PngControl_Type"));
    EXPECT_NE(nullptr, GetPropA(window, "PngControl_WndProc")) << "the window itself is subclassed";
    ASSERT_TRUE(ui::buttonSkin());
    // The skin object that ui::buttonSkin returns refers to the map folder's "+" button.
    EXPECT_EQ(ctl(Role::chooseMapDirButton), ui::buttonSkin()->getHandle());
}

TEST_F(MainWindowFixture, CommandsStillArriveThroughTheSubclassedWindow)
{
    // Static, so the lambda below reaches it without a capture.
    static int clicks = 0;
    ASSERT_TRUE(create());
    ui::events().helpClicked = [] { ++clicks; };
    // SendMessageA returns only after BM_CLICK has been handled and the button's command has gone
    // to its parent, so the count can be checked at once.
    SendMessageA(ctl(Role::helpButton), BM_CLICK, 0, 0);
    EXPECT_EQ(1, clicks);
}
