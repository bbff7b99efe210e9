/*
 * Drains this thread's queue, either through the program's pre-translation before translate and
 * dispatch, or plainly.
 */
#include "support/pump.h"

#include "ui/window/message_filter.h"

namespace testing_support {

void pumpThroughFilterFor(DWORD ms)
{
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Keep the quit for whoever runs a real loop after us.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            // Messages the filter claims are consumed, neither translated nor dispatched.
            if (ui::preTranslateMessage(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // The do-while makes one pass even when ms is 0.
        Sleep(1);
    } while (GetTickCount() - start < ms);
}

void pumpPlain()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace testing_support
