/*
 * Drives the shell's progress dialog for work on this thread: the guard member, made first,
 * disables the program's windows and supplies the owner window; update throttles progress reports
 * and latches a cancel; the destructor stops the dialog.
 */
#include "ui/progress_dialog.h"

#include "common/ansi_text.h"

namespace ui {

namespace {

// The dialog speaks UTF-16 only; the program's texts are in the ANSI code
// page.
std::wstring wide(const std::string& text)
{
    bool ok = false;
    return text::toWide(CP_ACP, text, &ok);
}

constexpr DWORD kUpdateEveryMs = 50;

}  // namespace

ProgressDialog::ProgressDialog(const std::string& title, const std::string& line)
{
    if (FAILED(CoCreateInstance(CLSID_ProgressDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IProgressDialog,
                                dialog_.out())))
        return;
    dialog_->SetTitle(wide(title).c_str());
    dialog_->SetLine(1, wide(line).c_str(), FALSE, nullptr);
    dialog_->StartProgressDialog(guard_.activeWindow(), nullptr, PROGDLG_NORMAL | PROGDLG_NOMINIMIZE, nullptr);
}

ProgressDialog::~ProgressDialog()
{
    if (dialog_) dialog_->StopProgressDialog();
}

bool ProgressDialog::update(std::uint64_t done, std::uint64_t total)
{
    // Without a dialog this always returns true; after a cancel it always returns false without
    // asking the dialog again.
    if (!dialog_ || cancelled_) return !cancelled_;
    const DWORD now = GetTickCount();
    // At most one report per 50 ms, except once done reaches total so the bar ends full; unsigned
    // subtraction stays right across a GetTickCount wrap.
    if (now - lastUpdate_ < kUpdateEveryMs && done < total) return true;
    lastUpdate_ = now;
    dialog_->SetProgress64(done, total);
    cancelled_ = dialog_->HasUserCancelled() != FALSE;
    return !cancelled_;
}

}  // namespace ui
