// When the map list shows and hides the map card (map_card.h): the mouse
// resting on an entry, or Space or the context-menu key on the selected
// one, shows it; the mouse leaving, any other key or press, the list's
// focus going and the list being emptied hide it.
#pragma once

#include <windows.h>

namespace ui {

// Sees every message of the list before the list box does; consumes none.
void cardSeesListMessage(HWND list, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace ui
