// Type to find in the map list. With the list focused, typed characters
// form a query (Latin letters and digits as typed, Chinese through the
// input method as WM_IME_CHAR or as the two bytes of a double-byte
// WM_CHAR, text pasted with Ctrl+V); the list selects the first map, from
// the selected one on and round, whose name matches it (find/map_query.h),
// and a tip beside the list shows the query and how many maps match.
// Enter or F3 goes to the next match, Shift+F3 to the one before;
// Backspace takes the last character back; Esc, a second without typing,
// a click, a move with the arrow keys or the focus leaving end the find.
// F3 after the end takes the last query up again. A query that matches
// nothing leaves the selection where it is. Nothing else happens: no map
// is loaded or changed.
//
// Costs nothing until the first keystroke: the names are read from the
// list into an index then, and again on the next keystroke after the
// list's entries changed.
//
// The list's subclass procedure hands each message to the handler of its
// name; a handler that returns true has consumed the message, and the
// list box must not see it.
#pragma once

#include <windows.h>

#include <string>

namespace ui::listfind {

bool onChar(HWND list, WPARAM character);
bool onImeChar(HWND list, WPARAM character);
bool onKeyDown(HWND list, WPARAM key);
bool onPaste(HWND list);
bool onTimer(HWND list, WPARAM timer);

// These only end the find; the list box handles the message as before.
void onMouseDown(HWND list);
void onFocusLost(HWND list);
// An entry added, inserted or deleted, or the list emptied.
void onEntriesChanged(HWND list);
void onDestroy(HWND list);

// The tip window while it exists (null before the first keystroke), and
// the query being typed (empty when no find is under way).
HWND tipWindow();
std::string query();

}  // namespace ui::listfind
