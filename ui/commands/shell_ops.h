// The shell's own dialogs and actions used by the map commands. Each shell
// dialog runs with the program's windows disabled (ProgramWindowsGuard).
#pragma once

#include <string>
#include <vector>

namespace ui {

// Copies the sources (paths or wildcard patterns; empty ones are left out)
// into the destination folder with the shell's progress window, replace
// confirmations and error reports (no FOF_ flag). True only when the shell
// reports success and that nothing was aborted or declined; false without
// asking the shell when no source is left.
bool copyWithShellProgress(const std::string& destination, const std::vector<std::string>& sources);

// The same copy without any window of the shell's: no progress, no
// question (what stands in the way is replaced), no error box. For work
// that asked its questions and shows its progress itself.
bool copyQuietly(const std::string& destination, const std::vector<std::string>& sources);

// One shell copy, with the same windows and the same result, that copies
// each source to the destination at the same index, under that name
// (FOF_MULTIDESTFILES): a folder becomes the new folder named there. Both
// lists must be the same length, with no empty path.
bool copyEachWithShellProgress(const std::vector<std::string>& sources, const std::vector<std::string>& destinations);

// The shell's folder browser over the desktop, with an edit field, owned by
// the window that was active. The chosen folder's file-system path, or the
// empty text when cancelled or when the choice has no path.
std::string browseForFolder(const std::string& prompt);

// Lets the shell open the path with its "open" verb. Callers make sure the
// path is what they mean to open: for a program file that means running it.
void openWithShell(const std::string& path);

}  // namespace ui
