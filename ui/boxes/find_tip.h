// The small window beside the map list that shows what the player is
// typing to find a map ("查找：bxwg（3 张）"). It is a top-level pop-up of
// the program's own, owned by the main window so that it stays above it,
// and never one of the window's children (the window keeps its eleven
// controls). It is never activated and lets every click through, so the
// keyboard focus stays in the list and typing goes on there.
#pragma once

#include <windows.h>

#include <string>

#include "common/non_copyable.h"

namespace ui {

class FindTip : NonCopyable {
public:
    FindTip() = default;
    // Destroys the window if it still exists.
    ~FindTip();

    // Shows the GBK `text` below `beside` (a rectangle on the screen: the
    // list's), its right edge on the rectangle's, or above it where the
    // screen ends; the window is made on first use and drawn before this
    // returns, so the player sees it with the selection it speaks of. While
    // it is up it grows for a longer text but does not shrink.
    void show(HWND owner, const RECT& beside, const std::string& text);
    void hide();
    void destroy();

    // The window while it exists (null before the first show), for tests.
    HWND window() const { return hwnd_; }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool create(HWND owner);

    HWND hwnd_ = nullptr;
    // Where and how large it was last placed.
    RECT beside_ = {};
    SIZE size_ = {};
};

}  // namespace ui
