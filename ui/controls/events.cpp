/*
 * Holds the one switch behind handlersEnabled. It starts on, and only stopHandlers turns it off.
 */
#include "ui/controls/events.h"

namespace ui {

namespace {
bool g_handlersEnabled = true;
}  // namespace

bool handlersEnabled() { return g_handlersEnabled; }

void stopHandlers() { g_handlersEnabled = false; }

}  // namespace ui
