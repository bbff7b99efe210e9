// The folder labels: opaque black boxes with white text in the GUI font.
#pragma once

#include <windows.h>

namespace ui {

constexpr char kLabelClass[] = "QuenmarkLabel";

bool registerLabelClass();
LRESULT CALLBACK labelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace ui
