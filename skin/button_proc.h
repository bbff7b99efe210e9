// The window procedure of image buttons and their draw-state transitions.
#pragma once

#include <windows.h>

#include "skin/skin_types.h"

namespace skin {

// Installed on every image button by bindButton. Painting, erasing and the
// focus messages never reach the standard button procedure; mouse, enable
// and BM_SETSTATE messages reach it first and then update the draw state.
LRESULT CALLBACK buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);

// Stores `state` and redraws when it changed, or always when `force`.
void setDrawState(HWND button, DrawState state, bool force = false);

// BM_SETSTATE: 1 means pressed; anything else shows Over while the button
// has the focus, otherwise Normal. Redraws in every case.
void onSetState(HWND button, WPARAM pressed);

}  // namespace skin
