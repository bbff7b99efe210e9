#include "ui/list/map_card_trigger.h"

#include "ui/controls/window_handles.h"
#include "ui/list/map_card.h"
#include "ui/list/map_list.h"

namespace ui {

namespace {

// The entry the mouse rests on is asked for again each time the mouse
// moves onto another one, so the hover time starts afresh per entry.
int g_trackedRow = -1;
// Where the mouse was last seen. The system repeats a move at the same
// point after a click (capture let go); that is no move of the player's.
LPARAM g_lastPoint = -1;

// The entry at a point of the list's client area, or -1 off the entries
// (the list box answers the nearest entry for a point below the last one).
int rowAt(HWND list, LPARAM clientPoint)
{
    const LRESULT hit = SendMessageA(list, LB_ITEMFROMPOINT, 0, clientPoint);
    const int row = LOWORD(hit);
    const POINT point{static_cast<short>(LOWORD(clientPoint)), static_cast<short>(HIWORD(clientPoint))};
    RECT rect;
    if (HIWORD(hit) || SendMessageA(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect)) == LB_ERR ||
        !PtInRect(&rect, point))
        return -1;
    return row;
}

// Anything the player does in the list takes the card away; the mouse
// moving and resting again brings it back, even on the same entry.
void hide()
{
    g_trackedRow = -1;
    hideMapCard();
}

// The mouse left the list: coming back to the same point is a move again.
void onLeave()
{
    g_lastPoint = -1;
    hide();
}

void showCardOf(HWND list, int row)
{
    RECT rect;
    if (row < 0 || SendMessageA(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect)) == LB_ERR) return;
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    showMapCard(maplist::text(row), rect);
}

// Like a tip, the card comes only while the program is the active one.
bool active() { return GetActiveWindow() == mainWindow(); }

// The map is read while the mouse may still come to rest on it.
void onMouseMove(HWND list, LPARAM point)
{
    if (point == g_lastPoint) return;
    g_lastPoint = point;
    const int row = rowAt(list, point);
    if (row == g_trackedRow) return;
    hideMapCard();
    g_trackedRow = row;
    TRACKMOUSEEVENT track{sizeof(track), TME_HOVER | TME_LEAVE, list, HOVER_DEFAULT};
    TrackMouseEvent(&track);
    if (row >= 0 && active()) prepareMapCard(maplist::text(row));
}

// A hover counts only for the entry it was asked for: one that arrives after
// a key or a press took the card away (say, inside the list's menu) is
// dropped.
void onHover(HWND list, LPARAM point)
{
    const int row = rowAt(list, point);
    if (active() && row >= 0 && row == g_trackedRow) showCardOf(list, row);
}

// A key held down repeats: only its first press counts.
void onKey(HWND list, WPARAM key, LPARAM flags)
{
    if (flags & (1 << 30)) return;
    if (key == VK_SPACE || key == VK_APPS) showCardOf(list, maplist::selection());
    else hide();
}

}  // namespace

void cardSeesListMessage(HWND list, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_MOUSEMOVE:   onMouseMove(list, lParam); break;
    case WM_MOUSEHOVER:  onHover(list, lParam); break;
    case WM_MOUSELEAVE:  onLeave(); break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:  onKey(list, wParam, lParam); break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_VSCROLL:
    case WM_KILLFOCUS:
    case LB_RESETCONTENT:
    case LB_DELETESTRING: hide(); break;
    default: break;
    }
}

}  // namespace ui
