// PngControl: tooltips. One tooltip window serves every bound control of
// the process; each control is one tool on it (identifier 0).
#include "skin/png_control.h"

#include <commctrl.h>

#include <cstddef>

#include "skin/properties.h"

namespace skin {

namespace {

// Created by the first setToolTip and kept for the life of the process.
HWND toolTipWindow = nullptr;

// The classic TOOLINFOA ends with lParam; later fields are left out.
constexpr UINT kToolInfoSize = offsetof(TOOLINFOA, lParam) + sizeof(LPARAM);
#if !defined(_WIN64)
static_assert(kToolInfoSize == 44, "the 44-byte TOOLINFOA of the tooltip window");
#endif

TOOLINFOA toolInfo(HWND control, UINT flags, const RECT& rect, const char* text)
{
    TOOLINFOA info{};
    info.cbSize = kToolInfoSize;
    info.uFlags = flags;
    info.hwnd = control;
    info.uId = 0;
    info.rect = rect;
    info.hinst = nullptr;
    info.lpszText = const_cast<char*>(text);
    info.lParam = 0;
    return info;
}

HWND sharedToolTipWindow()
{
    if (!toolTipWindow) {
        toolTipWindow = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, "", 0, 0, 0, 0, 0,
                                        nullptr, nullptr, nullptr, nullptr);
        // Long tips wrap and keep their line breaks.
        if (toolTipWindow) SendMessageA(toolTipWindow, TTM_SETMAXTIPWIDTH, 0, 1024);
    }
    return toolTipWindow;
}

}  // namespace

void PngControl::setToolTip(const char* text, bool atCursor)
{
    const HWND tips = sharedToolTipWindow();
    if (getProperty(kPropToolTips) == 0) {
        setProperty(kPropToolTips, 1);
        RECT client{};
        GetClientRect(hwnd, &client);
        const UINT flags = TTF_SUBCLASS | (atCursor ? 0 : TTF_CENTERTIP);
        TOOLINFOA info = toolInfo(hwnd, flags, client, text);
        SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    } else {
        TOOLINFOA info = toolInfo(hwnd, 0, RECT{}, text);
        SendMessageA(tips, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    }
}

}  // namespace skin
