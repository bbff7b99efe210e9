// The map card: a small window beside the main window that tells more of
// one map than the list can (its whole name, whether and where it is
// loaded, its files and size, its own words and picture). It is a
// top-level pop-up owned by the main window, never one of its children,
// and it never takes the activation or the focus. Made on first use:
// nothing of it exists or runs before a card is asked for.
//
// Ownership: the card's window, its worker (card/card_worker.h) and its
// fonts belong to this file; the window goes with the main window, and the
// worker is stopped and waited for as it goes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ui {

// Starts reading the list's entry `mapName` for its card without showing
// it: the mouse has come onto the entry, and the system's hover time is
// spent reading, so a card asked for then shows at once. The map is read
// in the library the list was read from.
void prepareMapCard(const std::string& mapName);

// Shows the card of the entry `mapName` (read now unless prepared), level
// with `row` (the entry's rectangle in screen coordinates), as soon as its
// words and picture are read. A card already showing for it stays.
void showMapCard(const std::string& mapName, const RECT& row);

// Hides the card, if it shows, and stops reading for it.
void hideMapCard();

// What the card shows now, as it draws it (GBK texts).
struct MapCardView {
    HWND window = nullptr;  // null until the first card was asked for
    bool shown = false;
    std::string name;
    std::string state;  // "已载入（第 N 个）" or "未载入"; empty until read
    std::string size;   // "正在统计…" until counted
    std::vector<std::string> lines;
    SIZE picture{0, 0};  // the scaled picture's size; 0 x 0 without one
};
MapCardView mapCardView();

}  // namespace ui
