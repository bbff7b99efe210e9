#include "ui/map_list.h"

#include <vector>

#include "common/gbk_path.h"
#include "ui/events.h"
#include "ui/main_window.h"
#include "ui/map_card_trigger.h"

namespace ui {

namespace {

HWND list() { return control(Role::mapList); }

// The list box's own procedure is kept in the list's user data, not in a
// window property: this procedure sees every message, filling the list
// sends two per entry, and under Wine each property read is a round trip
// to the server (it made refreshing 10,000 entries eight times slower).
WNDPROC savedProc(HWND hwnd)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

// A right-button press in the client area raises the list's event before
// the list box sees the press; the press itself is not consumed. Presses on
// the scroll bar arrive as WM_NCRBUTTONDOWN and raise nothing.
void onRightButtonDown(WPARAM keys, LPARAM point)
{
    POINT pt = {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    raise(events().listRightButtonPressed, pt, static_cast<UINT>(keys));
}

// The map card sees every message first; the handlers below consume none.
LRESULT CALLBACK listProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    cardSeesListMessage(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_RBUTTONDOWN: onRightButtonDown(wParam, lParam); break;
    default:             break;
    }
    return CallWindowProcA(savedProc(hwnd), hwnd, msg, wParam, lParam);
}

}  // namespace

void prepareMapList(HWND hwnd)
{
    LRESULT height = SendMessageA(hwnd, LB_GETITEMHEIGHT, 0, 0);
    if (height != LB_ERR) SendMessageA(hwnd, LB_SETITEMHEIGHT, 0, height + 1);
    SendMessageA(hwnd, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // The user data is in place before the first message reaches listProc.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listProc));
}

namespace maplist {

void clear() { SendMessageA(list(), LB_RESETCONTENT, 0, 0); }

int add(const std::string& entry)
{
    LRESULT index = SendMessageA(list(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    if (index < 0) return -1;
    SendMessageA(list(), LB_SETITEMDATA, index, 0);
    return static_cast<int>(index);
}

int count()
{
    LRESULT n = SendMessageA(list(), LB_GETCOUNT, 0, 0);
    return n < 0 ? 0 : static_cast<int>(n);
}

int find(const std::string& name)
{
    for (int i = 0, n = count(); i < n; ++i)
        if (paths::sameName(text(i), name)) return i;
    return -1;
}

std::string text(int index)
{
    if (index < 0 || index >= count()) return std::string();
    LRESULT length = SendMessageA(list(), LB_GETTEXTLEN, index, 0);
    if (length < 0) return std::string();
    std::vector<char> buffer(length + 1);
    LRESULT copied = SendMessageA(list(), LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
    if (copied < 0) return std::string();
    return std::string(buffer.data(), copied);
}

void remove(int index) { SendMessageA(list(), LB_DELETESTRING, index, 0); }

void select(int index)
{
    if (index < 0 || index >= count()) return;
    SendMessageA(list(), LB_SETCURSEL, index, 0);
}

int selection()
{
    LRESULT index = SendMessageA(list(), LB_GETCURSEL, 0, 0);
    return index < 0 ? -1 : static_cast<int>(index);
}

}  // namespace maplist
}  // namespace ui
