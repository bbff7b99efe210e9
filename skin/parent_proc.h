// The window procedure that the component installs on the parent of every
// bound control: it redraws image buttons on custom-draw notifications and
// makes managed controls draw transparently; everything else goes on to
// the parent's own procedure.
#pragma once

#include <windows.h>

namespace skin {

LRESULT CALLBACK parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// WM_NOTIFY: an NM_CUSTOMDRAW from an image button redraws it at once, then
// the parent's own procedure sees the notification.
LRESULT onParentNotify(HWND hwnd, WPARAM wParam, LPARAM lParam);

// WM_CTLCOLOR*: a managed control gets the transparent background mode, the
// null brush and, for a TextControl, its text colour; the colour messages
// of unmanaged controls go on unchanged.
LRESULT onCtlColor(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace skin
