// The program's own wiring: which command runs on which event of the main
// window. The only place that knows both the window's events and every
// command, so neither knows the other.
#pragma once

#include "ui/controls/events.h"

namespace ui {

// Handler of the created event: restoreFolders, bindButtonSkins,
// refreshMapList, in this order.
void onWindowCreated();

// The program's own wiring, as events() starts out.
MainWindowEvents programEvents();

}  // namespace ui
