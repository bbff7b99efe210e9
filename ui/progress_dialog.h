// The shell's progress dialog (IProgressDialog) over work that runs on the
// user-interface thread, such as unpacking a map archive. The dialog runs
// its own window on a thread of the shell, so it keeps painting and its
// Cancel button keeps answering while the work holds this thread; the
// program's windows are disabled meanwhile, as for the shell's copy.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <string>

#include "common/non_copyable.h"
#include "common/scoped_com.h"
#include "ui/program_windows_guard.h"

namespace ui {

class ProgressDialog : NonCopyable {
public:
    // Shows the dialog with a title and a first line (GBK). Without the
    // shell's dialog the work runs all the same, without a Cancel button.
    ProgressDialog(const std::string& title, const std::string& line);
    ~ProgressDialog();

    // Moves the bar to `done` of `total`; false once the user has asked to
    // cancel. Cheap enough to call for every block of work: the dialog is
    // told at most every few tens of milliseconds.
    bool update(std::uint64_t done, std::uint64_t total);

private:
    ProgramWindowsGuard guard_;
    win::ScopedComPtr<IProgressDialog> dialog_;
    DWORD lastUpdate_ = 0;
    bool cancelled_ = false;
};

}  // namespace ui
