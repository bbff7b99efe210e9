#include "app/startup.h"

#include <commctrl.h>
#include <gdiplus.h>
#include <ole2.h>

#include <vector>

#include "app/ending.h"
#include "app/exe_dir.h"
#include "app/load_dialog.h"
#include "app/process_state.h"
#include "app/settings.h"
#include "common/ansi_text.h"
#include "common/startup_steps.h"
#include "skin/image_decode.h"
#include "ui/boxes/code_page_notice.h"
#include "ui/commands/folder_settings.h"
#include "ui/commands/map_commands.h"
#include "ui/controls/button_skins.h"
#include "ui/window/main_window.h"
#include "ui/window/message_filter.h"

namespace app {

namespace {
constexpr char kFrameDimensionTimeText[] = "{6AEDBD6D-3FB5-418A-83A6-7F45229DC872}";
}  // namespace

void prepareFrameDimensionTime()
{
    frameDimensionTime = GUID{};
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, kFrameDimensionTimeText, -1, nullptr, 0);
    if (wideLength <= 0) return;
    std::vector<WCHAR> wide(wideLength);
    MultiByteToWideChar(CP_ACP, 0, kFrameDimensionTimeText, -1, wide.data(), wideLength);
    if (FAILED(CLSIDFromString(wide.data(), &frameDimensionTime))) frameDimensionTime = GUID{};
}

// The exit button ends the process from inside its click handler.
void endProgramNow() { endProgram(); }

void exitCleanup()
{
    ui::gameDir.clear();
    ui::gameDir.shrink_to_fit();
    ui::mapDir.clear();
    ui::mapDir.shrink_to_fit();
    frameDimensionTime = GUID{};
    ui::destroyButtonSkin();
}

void prepareProcess()
{
    OleInitialize(nullptr);
    exeDir = executableFolder();
    SetCurrentDirectoryA(currentDirectoryFor(exeDir).c_str());

    ui::createButtonSkin();
    installExitCleanup(exitCleanup);
    ui::useFolderStore(settingsFileStore());
    ui::installEnding(endProgramNow);

    Gdiplus::GdiplusStartupInput input;
    input.GdiplusVersion = 1;
    input.DebugEventCallback = nullptr;
    input.SuppressBackgroundThread = FALSE;
    input.SuppressExternalCodecs = FALSE;
    Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr);
    prepareFrameDimensionTime();
    skin::setTimeFrameDimension(&frameDimensionTime);

    // The tooltip window class must exist before a control asks for a tip.
    InitCommonControls();
    registerLoadDialogClass();
}

void runMessageLoop()
{
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (ui::preTranslateMessage(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

int run(CreateWindowFn createWindow)
{
    startup::stamp(startup::Step::entered);
    prepareProcess();
    startup::stamp(startup::Step::libraries);
    HWND window = (createWindow ? createWindow : ui::createMapManagerWindow)();
    if (!window) {
        // A window that failed half-way was destroyed, and the last
        // program window going posts the quit: taken out of the queue, it
        // would close the box at once.
        MSG quit;
        while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        MessageBoxA(nullptr, "无法创建主窗口，程序将退出。", "Quenmark", MB_OK | MB_ICONERROR);
        return -1;
    }
    // What start-up found wrong is told over the shown window, and start-up
    // itself is not changed by it: the program goes on as well as it can.
    if (GetACP() != text::kGbkCodePage) ui::showCodePageNotice(GetACP());
    ui::tellUnsavedSettings();
    runMessageLoop();
    startup::writeStampsIfAsked();
    endProgram();
    return 0;
}

}  // namespace app
