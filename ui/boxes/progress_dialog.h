// The shell's progress dialog (IProgressDialog) over work that runs on the
// user-interface thread, such as unpacking a map archive. The dialog runs
// its own window on a thread of the shell, so it keeps painting and its
// Cancel button keeps answering while the work holds this thread; the
// program's windows are disabled meanwhile, as for the shell's copy.
//
// The dialog shows only for work long enough to need it: starting and
// stopping it costs more than a small unpack takes (about 70 ms under
// Wine, against some 10 ms for a map of one small file). It shows once the
// work has run kShowAfterMs, or at the first update when the total is at
// least the `showAtOnce` the caller gives, work that is sure to take long.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <string>

#include "common/non_copyable.h"
#include "common/scoped_com.h"
#include "ui/boxes/program_windows_guard.h"

namespace ui {

class ProgressDialog : NonCopyable {
public:
    static constexpr DWORD kShowAfterMs = 500;

    // Prepares the dialog with a title and a first line (GBK) and disables
    // the program's windows. Without the shell's dialog the work runs all
    // the same, without a Cancel button.
    ProgressDialog(const std::string& title, const std::string& line, std::uint64_t showAtOnce);
    ~ProgressDialog();

    // Moves the bar to `done` of `total`, showing the dialog when it is
    // due; false once the user has asked to cancel. Cheap enough to call
    // for every block of work: the bar is moved at most every few tens of
    // milliseconds, the Cancel button looked at every time.
    bool update(std::uint64_t done, std::uint64_t total);

private:
    void show();

    ProgramWindowsGuard guard_;
    std::string title_;
    std::string line_;
    std::uint64_t showAtOnce_;
    DWORD started_;
    bool shown_ = false;
    win::ScopedComPtr<IProgressDialog> dialog_;
    DWORD lastUpdate_ = 0;
    bool cancelled_ = false;
};

}  // namespace ui
