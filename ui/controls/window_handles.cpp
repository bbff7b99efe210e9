/*
 * Keeps one file-scope record of the main window, its list menu and one handle per Role. The
 * setters fill the record, the getters read it, and forgetMainWindow nulls it all again.
 */
#include "ui/controls/window_handles.h"

namespace ui {

namespace {

struct WindowHandles {
    HWND window = nullptr;
    HMENU listMenu = nullptr;
    HWND controls[kControlCount] = {};
};

WindowHandles g_handles;

}  // namespace

HWND mainWindow() { return g_handles.window; }

// The Role value is used directly as the array index.
HWND control(Role role) { return g_handles.controls[static_cast<int>(role)]; }

bool roleOf(HWND hwnd, Role* role)
{
    // Without this check, a null handle would match any role whose slot was never set.
    if (!hwnd) return false;
    for (int i = 0; i < kControlCount; ++i) {
        if (g_handles.controls[i] == hwnd) {
            *role = static_cast<Role>(i);
            return true;
        }
    }
    return false;
}

HMENU listMenu() { return g_handles.listMenu; }

void setMainWindow(HWND window, HMENU menu)
{
    g_handles.window = window;
    g_handles.listMenu = menu;
}

void setControl(Role role, HWND hwnd) { g_handles.controls[static_cast<int>(role)] = hwnd; }

// Assigning a value-initialised record sets every handle back to null at once.
void forgetMainWindow() { g_handles = WindowHandles(); }

}  // namespace ui
