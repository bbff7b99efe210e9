// How the program ends. Both ways out (the message loop returning, and the
// exit button ending the process from inside its click handler) take the
// same sequence: event handlers stop, the exit clean-up runs once, OLE is
// released, the process ends with exit code 0.
#pragma once

#include <windows.h>

namespace app {

using CleanupFn = void (*)();
using TerminateFn = void (*)(UINT exitCode);

// Registers the clean-up that the ending sequence runs (one at a time; a
// later call replaces an earlier one).
void installExitCleanup(CleanupFn cleanup);

// The ending sequence: stops the window's event handlers
// (ui::stopHandlers), runs the clean-up, releases OLE and ends the process. The process ends with ExitProcess(0) unless a test
// passes its own `terminate`. The clean-up runs at most once per process however often
// this is entered.
void endProgram(TerminateFn terminate = nullptr);

}  // namespace app
