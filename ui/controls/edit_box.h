// The two folder edit boxes. Their text-changed event is raised once for
// every change the user makes (one per EN_CHANGE) and exactly once for
// every text the program sets, also an unchanged one.
#pragma once

#include <windows.h>

#include <string>

#include "ui/controls/window_layout.h"

namespace ui {

// One-time set-up after creation: no length limit beyond the system's,
// at least one CJK line high, caret at the start.
void prepareEditBox(HWND edit);

std::string editText(Role role);

// Replaces the text and raises the box's text-changed event once, after the
// new text is in place and before returning. The control's own change
// notification for this set is swallowed.
void setEditText(Role role, const std::string& text);

// True while setEditText is replacing this box's text.
bool isBeingSet(HWND edit);

// Raises the text-changed event of gameDirEdit or mapDirEdit.
void raiseTextChanged(Role role);

}  // namespace ui
