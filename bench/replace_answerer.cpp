#include "replace_answerer.h"

namespace bench {

namespace {

// The replace question's "Yes to all" button.
constexpr int kYesToAll = 12807;

struct Search {
    DWORD pid;
    const std::vector<HWND>* seen;
    HWND found;
};

BOOL CALLBACK findNewDialog(HWND hwnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != search->pid || !IsWindowVisible(hwnd)) return TRUE;
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof(cls));
    if (lstrcmpA(cls, "#32770") != 0) return TRUE;
    // An answered dialog can stay visible until its modal loop ends.
    for (HWND s : *search->seen)
        if (s == hwnd) return TRUE;
    search->found = hwnd;
    return FALSE;
}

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
        Search search{GetCurrentProcessId(), &seen_, nullptr};
        EnumWindows(findNewDialog, reinterpret_cast<LPARAM>(&search));
        if (!search.found) {
            Sleep(10);
            continue;
        }
        seen_.push_back(search.found);
        // Posted, not sent: the copy's thread runs the dialog's modal loop.
        if (GetDlgItem(search.found, kYesToAll)) {
            PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(kYesToAll, BN_CLICKED), 0);
            ++answered_;
        } else {
            PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            ++others_;
        }
    }
}

}  // namespace bench
