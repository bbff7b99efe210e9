// Folders that Windows does not let the program change: a game folder or a
// map library under Program Files, or the program's own folder there. With
// the manifest's asInvoker the system no longer redirects such writes to a
// VirtualStore of its own; it refuses them, and the player is told so and
// offered the way out, a run as administrator.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

// True for the system's refusal that running as administrator can lift.
bool deniedByWindows(DWORD error);

// True when Windows refuses the program the folder itself: no new file can
// be made in `path` when it is a folder, else in the nearest folder above
// it that exists. One file's access denied proves nothing about its
// folder: another program may hold the file open (a running game, a
// scanner, a second Quenmark reading), and an administrator run would not
// help then.
bool folderRefuses(const std::string& path);

// One box: Windows refused the program `folder`; `outcome` says what was
// and was not done, `advice` (if any) what to do instead. It asks whether
// to start Quenmark again as administrator: "是" asks the shell to start
// this program with the "runas" verb in the same working folder, and once
// the shell has started it, this copy ends (exitProgram); "否" changes
// nothing.
void offerAdministratorRun(const std::string& folder, const std::string& outcome,
                           const std::string& advice = std::string());

// What the relaunch asks the shell to run.
struct ShellRequest {
    std::string verb;
    std::string file;
    std::string parameters;
    std::string directory;
};
// Runs a request: 0, or the Windows error (ERROR_CANCELLED when the player
// declined the system's elevation prompt). Tests put their own in place of
// the shell's (null gives the shell's back).
using ShellRunner = DWORD (*)(const ShellRequest& request);
void useShellRunner(ShellRunner runner);

}  // namespace ui
