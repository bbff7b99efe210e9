#include "live_window.h"
#include "ui/folder_settings.h"

#include <string>

#include "app/process_state.h"
#include "app/settings.h"
#include "app/startup.h"
#include "skin/properties.h"
#include "ui/main_window.h"
#include "ui/message_filter.h"

namespace bench {

namespace {

std::string g_scratch;

bool buttonsPainted()
{
    const HWND button = ui::control(ui::Role::loadMapButton);
    return button && skin::readProp(button, skin::kPropCacheBitmap) != 0;
}

}  // namespace

void pump(DWORD ms)
{
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (ui::preTranslateMessage(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(1);
    } while (GetTickCount() - start < ms);
}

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
    if (!window) return nullptr;
    UpdateWindow(window);
    for (int i = 0; i < 500 && !buttonsPainted(); ++i) pump(10);
    pump(50);
    return buttonsPainted() ? window : nullptr;
}

void closeLiveWindow()
{
    if (ui::mainWindow()) DestroyWindow(ui::mainWindow());
    pump(20);
    DeleteFileA(app::settingsPath().c_str());
    RemoveDirectoryA(g_scratch.c_str());
}

}  // namespace bench
