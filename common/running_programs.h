// The programs running on this machine, by the file each was started from.
// A program whose image cannot be read (another user's, a protected system
// process) is simply not in the list: nothing is known of it, and nothing
// is refused for it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace process {

struct RunningImage {
    DWORD id = 0;
    std::wstring path;  // the executable's full path, as the system gives it
};

// One look at the running processes, this one left out. False when the
// system gives no list at all.
bool listRunningImages(std::vector<RunningImage>* images);

// The id of a running program (not this one) started from a file in
// `folder` or in a folder below it, 0 when there is none. Folders are told
// apart by their identity (folder_identity.h), so a program started
// through a link, a mapped drive or a short name is found too. A folder
// whose identity cannot be read finds nothing: that is no reason to stop
// the player.
DWORD programRunningFrom(const std::string& folder);

}  // namespace process
