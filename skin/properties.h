// The window properties in which the component keeps every piece of
// per-control state. Their names are part of the component's interface:
// any code in the process may read them. Values are handle-sized integers,
// a property that was never set reads as 0, and none is ever removed.
#pragma once

#include <windows.h>

namespace skin {

// On a bound control: its ControlType.
inline constexpr const char kPropType[] = "PngControl_Type";
// On a subclassed window: the window procedure it had before.
inline constexpr const char kPropWndProc[] = "PngControl_WndProc";
// On an image button: the GDI+ images of the four draw states.
inline constexpr const char kPropNormalImage[] = "PngControl_NormalImage";
inline constexpr const char kPropOverImage[] = "PngControl_OverlImage";
inline constexpr const char kPropDownImage[] = "PngControl_DownImage";
inline constexpr const char kPropDisableImage[] = "PngControl_DisableImage";
// On an image button: its BackType.
inline constexpr const char kPropBackType[] = "PngControl_BackType";
// On an image button: HBITMAP with the pixels under it, owned by the button.
inline constexpr const char kPropCacheBitmap[] = "PngControl_CacheBitmap";
// On an image button: its DrawState.
inline constexpr const char kPropDrawState[] = "Vexel_DrawState";
// On an image button: 1 while it has the keyboard focus.
inline constexpr const char kPropIsFocus[] = "PngControl_IsFoucs";
// On a TextControl: its text colour (COLORREF).
inline constexpr const char kPropTextColor[] = "PngControl_TextColor";
// On any bound control: 1 once it has a tooltip tool.
inline constexpr const char kPropToolTips[] = "Vexel_ToolTips";

inline INT_PTR readProp(HWND hwnd, const char* name)
{
    return reinterpret_cast<INT_PTR>(GetPropA(hwnd, name));
}

inline void writeProp(HWND hwnd, const char* name, INT_PTR value)
{
    SetPropA(hwnd, name, reinterpret_cast<HANDLE>(value));
}

}  // namespace skin
