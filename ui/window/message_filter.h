// The message loop's pre-translation step for the main window: moving the
// window by its background and labels, and Tab / Shift+Tab among the
// controls.
#pragma once

#include <windows.h>

namespace ui {

// Looks at a message before it is translated and dispatched. Returns true
// when the message is consumed and must not be dispatched.
bool preTranslateMessage(const MSG& msg);

}  // namespace ui
