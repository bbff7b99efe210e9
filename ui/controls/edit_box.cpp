/*
 * Sets up the two folder edit boxes, updates their text and raises their text-changed events.
 * g_beingSet marks the box that setEditText is writing, so isBeingSet can recognise the box's own
 * change notification.
 */
#include "ui/controls/edit_box.h"

#include <vector>

#include "common/scoped_win.h"
#include "ui/controls/events.h"
#include "ui/controls/window_handles.h"

namespace ui {

namespace {

HWND g_beingSet = nullptr;

// One CJK character of the box's font plus the sunken edge above and below.
int minimumHeight(HWND edit)
{
    win::ScopedGetDC dc(edit);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
    win::ScopedSelect select(dc.get(), font);
    SIZE size = {};
    GetTextExtentPoint32A(dc.get(), "国", 2, &size);
    return size.cy + 2 * GetSystemMetrics(SM_CYEDGE);
}

}  // namespace

void prepareEditBox(HWND edit)
{
    // A limit of 0 lifts the control's default text limit to the system's maximum.
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    RECT rc;
    GetWindowRect(edit, &rc);
    const int minimum = minimumHeight(edit);
    if (rc.bottom - rc.top < minimum) {
        // Only grows the box: a box that is already tall enough keeps its size.
        SetWindowPos(edit, nullptr, 0, 0, rc.right - rc.left, minimum,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendMessageA(edit, EM_SETSEL, 0, 0);
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
}

std::string editText(Role role)
{
    HWND edit = control(role);
    const int length = GetWindowTextLengthA(edit);
    if (length <= 0) return std::string();
    std::vector<char> buffer(length + 1);
    const int copied = GetWindowTextA(edit, buffer.data(), length + 1);
    // The copied count, not the asked length, sizes the result, since the text can be shorter by
    // then. Zero copied gives the empty text.
    return std::string(buffer.data(), copied > 0 ? copied : 0);
}

void setEditText(Role role, const std::string& text)
{
    HWND edit = control(role);
    // The previous mark is saved and restored, so a nested set started from a handler during
    // SetWindowTextA leaves the outer mark in place.
    HWND previous = g_beingSet;
    g_beingSet = edit;
    SetWindowTextA(edit, text.c_str());
    g_beingSet = previous;
    raiseTextChanged(role);
}

bool isBeingSet(HWND edit) { return edit && edit == g_beingSet; }

void raiseTextChanged(Role role)
{
    MainWindowEvents& e = events();
    if (role == Role::gameDirEdit) raise(e.gameDirTextChanged);
    else if (role == Role::mapDirEdit) raise(e.mapDirTextChanged);
}

}  // namespace ui
