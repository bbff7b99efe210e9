/*
 * Runs the program's real main window inside the benchmark with a per-process scratch folder under
 * the temp path as its program folder. g_scratch carries that folder from openLiveWindow to
 * closeLiveWindow, so the open must come first.
 */
#include "live_window.h"
#include "ui/commands/folder_settings.h"

#include <cstdio>
#include <string>

#include "app/process_state.h"
#include "app/settings.h"
#include "app/startup.h"
#include "skin/properties.h"
#include "support/pump.h"
#include "ui/window/main_window.h"

namespace bench {

using testing_support::pumpThroughFilterFor;

namespace {

std::string g_scratch;

bool buttonsPainted()
{
    const HWND button = ui::control(ui::Role::loadMapButton);
    return button && skin::readProp(button, skin::kPropCacheBitmap) != 0;
}

}  // namespace

HWND openLiveWindow()
{
    app::prepareProcess();
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof(temp), temp);
    g_scratch = std::string(temp) + "qmbench-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(g_scratch.c_str(), nullptr);
    app::exeDir = g_scratch;
    ui::gameDir.clear();
    ui::mapDir.clear();

    const HWND window = ui::createMapManagerWindow();
    if (window) {
        UpdateWindow(window);
        // Pumps in 10 ms slices, up to 500 times (about five seconds), until the load-map button
        // holds a cached bitmap. It then pumps 50 ms more, and the check after that decides
        // success.
        for (int i = 0; i < 500 && !buttonsPainted(); ++i) pumpThroughFilterFor(10);
        pumpThroughFilterFor(50);
        if (buttonsPainted()) return window;
    }
    std::fprintf(stderr, "qmbench: the main window did not open\n");
    return nullptr;
}

void closeLiveWindow()
{
    if (ui::mainWindow()) DestroyWindow(ui::mainWindow());
    pumpThroughFilterFor(20);
    DeleteFileA(app::settingsPath().c_str());
    RemoveDirectoryA(g_scratch.c_str());
}

}  // namespace bench
