// The map list: an unsorted single-selection list box of map names.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

// One-time set-up after creation: item height one pixel above the font's,
// no selection, and the right-button event.
void prepareMapList(HWND list);

// Sends a message straight to the list box's own procedure, past the
// program's handlers: for reading many entries at once, which under Wine
// costs half as much this way.
LRESULT sendToListBox(HWND list, UINT msg, WPARAM wParam, LPARAM lParam);

namespace maplist {

void clear();
// Appends an entry with item data 0; its index, or -1 when it was refused.
int add(const std::string& text);
int count();
// The text of an entry; the empty text for any index outside the list.
std::string text(int index);
void remove(int index);
// Selects an existing entry; any other index changes nothing.
void select(int index);
// The selected entry's index, or -1.
int selection();
// The index of the first entry named `text` as a folder name is (letters in
// either case), or -1.
int find(const std::string& text);

}  // namespace maplist
}  // namespace ui
