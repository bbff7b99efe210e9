#include "ui/boxes/progress_dialog.h"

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

ProgressDialog::ProgressDialog(const std::string& title, const std::string& line, std::uint64_t showAtOnce)
    : title_(title), line_(line), showAtOnce_(showAtOnce), started_(GetTickCount())
{
}

ProgressDialog::~ProgressDialog()
{
    if (dialog_) dialog_->StopProgressDialog();
}

void ProgressDialog::show()
{
    shown_ = true;
    if (FAILED(CoCreateInstance(CLSID_ProgressDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IProgressDialog,
                                dialog_.out())))
        return;
    dialog_->SetTitle(wide(title_).c_str());
    dialog_->SetLine(1, wide(line_).c_str(), FALSE, nullptr);
    dialog_->StartProgressDialog(guard_.activeWindow(), nullptr, PROGDLG_NORMAL | PROGDLG_NOMINIMIZE, nullptr);
}

bool ProgressDialog::update(std::uint64_t done, std::uint64_t total)
{
    if (cancelled_) return false;
    const DWORD now = GetTickCount();
    if (!shown_ && (total >= showAtOnce_ || now - started_ >= kShowAfterMs)) show();
    if (!dialog_) return true;
    // Asking costs a look at a flag; moving the bar costs a message.
    cancelled_ = dialog_->HasUserCancelled() != FALSE;
    if (!cancelled_ && (now - lastUpdate_ >= kUpdateEveryMs || done >= total)) {
        lastUpdate_ = now;
        dialog_->SetProgress64(done, total);
    }
    return !cancelled_;
}

}  // namespace ui
