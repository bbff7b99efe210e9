// Window-procedure chaining and style edits shared by the component's
// binding, its parent procedure and its button procedure.
#pragma once

#include <windows.h>

#include <optional>

namespace skin {

// Installs `proc` on `hwnd` unless the window already carries a saved
// procedure in "PngControl_WndProc"; the replaced procedure is saved there.
// A window is therefore subclassed by the component at most once.
void subclassOnce(HWND hwnd, WNDPROC proc);

// Clears `remove`, then sets `add` in the window's style (GWL_STYLE).
// Returns false, touching nothing, when the style would not change. With
// non-zero `extraSwpFlags` a SetWindowPos without move, size, z-order or
// activation follows, carrying those extra flags (SWP_FRAMECHANGED, say).
bool changeStyle(HWND hwnd, std::optional<DWORD> remove = {},
                 std::optional<DWORD> add = {},
                 std::optional<UINT> extraSwpFlags = {});

// The same on the extended style (GWL_EXSTYLE).
bool changeExStyle(HWND hwnd, std::optional<DWORD> remove = {},
                   std::optional<DWORD> add = {},
                   std::optional<UINT> extraSwpFlags = {});

// Hands a message to the procedure saved in "PngControl_WndProc" of the
// window that received it. A window without one gets DefWindowProcA, so a
// message never vanishes.
LRESULT callSavedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Invalidates, without erasing, the part of the parent under `control` and
// then the whole control, so both repaint and the control recaptures the
// parent's fresh pixels.
void invalidateInParent(HWND control);

}  // namespace skin
