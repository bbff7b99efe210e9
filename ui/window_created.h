#pragma once

namespace ui {

// The main window's created event: runs once, after every control exists
// and before the window is shown.
void onWindowCreated();

}  // namespace ui
