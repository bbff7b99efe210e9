// Unix symbolic links made from inside a Wine test process. Wine reports a
// link to a folder as a folder with the reparse-point bit (0x410), which is
// how a junction or a Windows symbolic link looks to the program.
//
// How: Wine 8's CreateSymbolicLinkA returns TRUE but creates nothing, so
// the test asks Wine for the Unix names of both paths
// (kernel32!wine_get_unix_file_name) and runs the Linux /bin/ln through
// CreateProcessW("Z:\bin\ln", ...): Wine starts a non-PE file as a Unix
// program. The handle it returns for such a process cannot be waited on, so
// the helper waits for the link to show up instead.
#pragma once

#include <string>

#include "common/non_copyable.h"

namespace testing_support {

// True when this process runs under Wine with the means above.
bool canMakeUnixLinks();

// Makes `link` a symbolic link to `target` (both Windows paths). True once
// the link is visible to the Windows side.
bool makeUnixLink(const std::string& target, const std::string& link);

// Removes such a link (only the link) with /bin/rm; true once it is gone.
bool removeUnixLink(const std::string& link);

// Makes the drive letter `letter` name the folder `target`, the way Wine
// maps its drives (a link in the prefix's "dosdevices" folder; Wine's
// DefineDosDeviceA does not reach its file system). True once the drive
// root is visible.
bool makeUnixDrive(char letter, const std::string& target);
bool removeUnixDrive(char letter);

// A free drive letter of its own mapped to `folder` for its lifetime (what
// "subst" does on Windows; Wine's own subst and "mklink /J" make nothing),
// so a failing guard could only ever reach that folder. drive() is "X:",
// or empty when no letter could be mapped.
class MappedDrive : NonCopyable {
public:
    explicit MappedDrive(const std::string& folder);
    ~MappedDrive();
    const std::string& drive() const { return drive_; }

private:
    std::string drive_;
};

}  // namespace testing_support
