// The "VexelLoadDialog" window class: a class for loading dialogs whose
// windows own a worker thread, an image and a memory block named in window
// properties, released when the window is destroyed. The program registers
// the class at start-up; it creates no window of it itself.
#pragma once

#include <windows.h>

namespace app {

constexpr char kLoadDialogClass[] = "VexelLoadDialog";
constexpr char kPropThread[] = "Vexel_Thread";
constexpr char kPropImage[] = "Vexel_Image";
constexpr char kPropStream[] = "Vexel_Stream";
constexpr char kPropHitMove[] = "VexelHitMove";

// Fills the class description (exposed so it can be checked field by field).
WNDCLASSEXA loadDialogClass();

// RegisterClassExA of the class; the atom, 0 on failure.
ATOM registerLoadDialogClass();

LRESULT CALLBACK loadDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace app
