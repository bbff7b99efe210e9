#include "ui/list/map_list.h"

#include <vector>

#include "common/gbk_path.h"
#include "ui/controls/events.h"
#include "ui/controls/window_handles.h"
#include "ui/list/list_find.h"
#include "ui/list/map_card_trigger.h"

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

// A right-button press in the client area first selects the entry under
// it (below the last entry the selection stays), as the menu then names
// that map, and raises the list's event before the list box sees the
// press; the press itself is not consumed. Presses on the scroll bar
// arrive as WM_NCRBUTTONDOWN and raise nothing.
void onRightButtonDown(HWND hwnd, WPARAM keys, LPARAM position)
{
    const LRESULT hit = SendMessageA(hwnd, LB_ITEMFROMPOINT, 0, position);
    if (hit != LB_ERR && !HIWORD(hit)) SendMessageA(hwnd, LB_SETCURSEL, LOWORD(hit), 0);
    POINT pt = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    raise(events().listRightButtonPressed, pt, static_cast<UINT>(keys));
}

// F5 and Delete act as in any Windows list; true when the key was one of
// them (and is then consumed).
bool onCommandKey(WPARAM key)
{
    switch (key) {
    case VK_F5: raise(events().listRefreshKeyPressed); return true;
    case VK_DELETE: raise(events().listDeleteKeyPressed); return true;
    default: return false;
    }
}

// The context-menu key and Shift+F10 reach the list as a context menu
// without a position; a right click's own arrives with one, and its menu
// is open already.
bool onContextMenu(LPARAM position)
{
    if (static_cast<short>(LOWORD(position)) != -1 || static_cast<short>(HIWORD(position)) != -1) return false;
    raise(events().listMenuKeyPressed);
    return true;
}

// Only hands each message to its handler; a handler that consumed it
// keeps it from the list box. The map card sees every message first and
// consumes none.
LRESULT CALLBACK listProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    cardSeesListMessage(hwnd, msg, wParam, lParam);
    bool consumed = false;
    switch (msg) {
    case WM_RBUTTONDOWN:  onRightButtonDown(hwnd, wParam, lParam); break;
    case WM_CONTEXTMENU:  consumed = onContextMenu(lParam); break;
    case WM_CHAR:         consumed = listfind::onChar(hwnd, wParam); break;
    case WM_IME_CHAR:     consumed = listfind::onImeChar(hwnd, wParam); break;
    case WM_KEYDOWN:      consumed = onCommandKey(wParam) || listfind::onKeyDown(hwnd, wParam); break;
    case WM_PASTE:        consumed = listfind::onPaste(hwnd); break;
    case WM_TIMER:        consumed = listfind::onTimer(hwnd, wParam); break;
    case WM_LBUTTONDOWN:  listfind::onMouseDown(hwnd); break;
    case WM_KILLFOCUS:    listfind::onFocusLost(hwnd); break;
    case LB_RESETCONTENT:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING: listfind::onEntriesChanged(hwnd); break;
    case WM_DESTROY:      listfind::onDestroy(hwnd); break;
    default:              break;
    }
    return consumed ? 0 : CallWindowProcA(savedProc(hwnd), hwnd, msg, wParam, lParam);
}

// Hands one of the program's own messages straight to the list box's own
// procedure: listProc has nothing to do with them, and under Wine a message
// sent through it takes the system's message path twice. Filling the list
// sends two per entry; this way the time that refreshing 10,000 entries
// spends beyond reading the folder fell by about a third.
LRESULT callListBox(UINT msg, WPARAM wParam, LPARAM lParam) { return sendToListBox(list(), msg, wParam, lParam); }

}  // namespace

LRESULT sendToListBox(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC own = savedProc(hwnd);
    if (!own) return SendMessageA(hwnd, msg, wParam, lParam);
    return CallWindowProcA(own, hwnd, msg, wParam, lParam);
}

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
    LRESULT index = callListBox(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    if (index < 0) return -1;
    callListBox(LB_SETITEMDATA, index, 0);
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
