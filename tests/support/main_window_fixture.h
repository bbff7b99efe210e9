// A real main window in the test process, prepared as the program's start-up
// prepares it (OLE, GDI+, the skin object, common controls), with the program
// folder pointed at a scratch folder so nothing outside it is touched.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/process_state.h"
#include "app/startup.h"
#include "support/win_test.h"
#include "ui/folder_settings.h"
#include "ui/main_window.h"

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

    testing_support::TempDir run{"qmrun"};
    HWND window = nullptr;
};
