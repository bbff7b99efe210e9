#include "replace_answerer.h"

#include "support/dialogs.h"

namespace bench {

namespace {

// The replace question's "Yes to all" button.
constexpr int kYesToAll = 12807;

}  // namespace

ReplaceAnswerer::ReplaceAnswerer() : thread_([this] { watch(); }) {}

ReplaceAnswerer::~ReplaceAnswerer() { stop(); }

int ReplaceAnswerer::stop()
{
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return answered_;
}

void ReplaceAnswerer::watch()
{
    while (!stop_) {
        const HWND found = testing_support::findOwnWindow("#32770", seen_);
        if (!found) {
            Sleep(10);
            continue;
        }
        seen_.push_back(found);
        // Posted, not sent: the copy's thread runs the dialog's modal loop.
        if (GetDlgItem(found, kYesToAll)) {
            PostMessageA(found, WM_COMMAND, MAKEWPARAM(kYesToAll, BN_CLICKED), 0);
            ++answered_;
        } else {
            PostMessageA(found, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            ++others_;
        }
    }
}

}  // namespace bench
