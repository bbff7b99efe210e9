#include "support/dialogs.h"

#include <commctrl.h>

#include <utility>

namespace testing_support {

SeenDialog describeDialog(HWND dialog)
{
    SeenDialog d;
    d.hwnd = dialog;
    d.owner = GetWindow(dialog, GW_OWNER);
    char buffer[1024] = {};
    GetWindowTextA(dialog, buffer, sizeof(buffer));
    d.caption = buffer;
    buffer[0] = 0;
    GetDlgItemTextA(dialog, 0xFFFF, buffer, sizeof(buffer));
    d.text = buffer;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassNameA(child, cls, sizeof(cls));
        // The icon control's identifier differs between systems, and Wine
        // keeps the control even when the box has no icon: ask for the icon.
        const LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
        if (lstrcmpiA(cls, "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
            SendMessageA(child, STM_GETICON, 0, 0) != 0)
            d.hasIcon = true;
        if (lstrcmpiA(cls, "Button") == 0 && IsWindowVisible(child) && IsWindowEnabled(child))
            d.buttons.push_back(GetDlgCtrlID(child));
    }
    return d;
}

namespace {

struct FindState {
    DWORD pid;
    const char* className;
    const std::vector<HWND>* skip;
    HWND found;
};

BOOL CALLBACK findVisibleOfClass(HWND hwnd, LPARAM lParam)
{
    auto* state = reinterpret_cast<FindState*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != state->pid || !IsWindowVisible(hwnd)) return TRUE;
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof(cls));
    if (lstrcmpA(cls, state->className) != 0) return TRUE;
    for (HWND s : *state->skip)
        if (s == hwnd) return TRUE;
    state->found = hwnd;
    return FALSE;
}

BOOL CALLBACK findAnyDialog(HWND hwnd, LPARAM found)
{
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof(cls));
    if (process != GetCurrentProcessId() || lstrcmpA(cls, "#32770")) return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

bool sameLook(const SeenDialog& a, const SeenDialog& b)
{
    return a.caption == b.caption && a.text == b.text && a.hasIcon == b.hasIcon && a.buttons == b.buttons;
}

// What the dialog shows once it is laid out: it has its buttons and two
// looks in a row agree. Polled, so a box that is ready is read at once and
// one that is slow is waited for (up to `limitMs`).
SeenDialog settledLook(HWND dialog, DWORD limitMs)
{
    SeenDialog last = describeDialog(dialog);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < limitMs && IsWindow(dialog)) {
        Sleep(10);
        SeenDialog now = describeDialog(dialog);
        const bool settled = !now.buttons.empty() && sameLook(now, last);
        last = std::move(now);
        if (settled) break;
    }
    return last;
}

}  // namespace

bool anyOwnDialog()
{
    bool found = false;
    EnumWindows(findAnyDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND findOwnWindow(const char* className, const std::vector<HWND>& skip)
{
    FindState state{GetCurrentProcessId(), className, &skip, nullptr};
    EnumWindows(findVisibleOfClass, reinterpret_cast<LPARAM>(&state));
    return state.found;
}

bool isProgressDialog(HWND dialog) { return FindWindowExA(dialog, nullptr, PROGRESS_CLASSA, nullptr) != nullptr; }

HWND ownProgressDialog()
{
    std::vector<HWND> others;
    for (HWND dialog = findOwnWindow("#32770"); dialog; dialog = findOwnWindow("#32770", others)) {
        if (isProgressDialog(dialog)) return dialog;
        others.push_back(dialog);
    }
    return nullptr;
}

bool waitForCancelTaken(DWORD timeoutMs)
{
    for (const DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(10)) {
        const HWND dialog = ownProgressDialog();
        if (dialog && !IsWindowEnabled(GetDlgItem(dialog, IDCANCEL))) return true;
    }
    return false;
}

DialogWatcher::DialogWatcher(std::vector<int> answers, DWORD timeoutMs)
    : DialogWatcher(std::move(answers), nullptr, timeoutMs) {}

DialogWatcher::DialogWatcher(std::vector<int> answers, std::function<void(HWND)> beforeAnswer,
                             DWORD timeoutMs, std::function<bool(HWND)> passOver)
    : answers_(std::move(answers)), beforeAnswer_(std::move(beforeAnswer)), timeoutMs_(timeoutMs),
      passOver_(std::move(passOver)), thread_([this] { watch(); }) {}

DialogWatcher::~DialogWatcher()
{
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

const std::vector<SeenDialog>& DialogWatcher::join()
{
    if (thread_.joinable()) thread_.join();
    return seen_;
}

const std::vector<SeenDialog>& DialogWatcher::finish()
{
    stop_ = true;
    return join();
}

void DialogWatcher::watch()
{
    std::vector<HWND> answered;
    const DWORD start = GetTickCount();
    std::size_t next = 0;
    while (next < answers_.size() && !stop_ && GetTickCount() - start < timeoutMs_) {
        const HWND dialog = findOwnWindow("#32770", answered);
        if (!dialog) {
            Sleep(10);
            continue;
        }
        SeenDialog seen = settledLook(dialog, 2000);
        answered.push_back(dialog);
        // A dialog that closed by itself meanwhile needs no answer.
        if (!IsWindowVisible(dialog) || (passOver_ && passOver_(dialog))) continue;
        seen_.push_back(std::move(seen));
        if (beforeAnswer_) beforeAnswer_(dialog);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(answers_[next], BN_CLICKED), 0);
        ++next;
    }
}

namespace {

void postKey(HWND target, WPARAM key)
{
    PostMessageA(target, WM_KEYDOWN, key, 1);
    PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

int highlightedIn(HMENU menu)
{
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i)
        if (GetMenuState(menu, i, MF_BYPOSITION) & MF_HILITE) return i;
    return -1;
}

bool anyOwnMenuOpen() { return findOwnWindow("#32768") != nullptr; }

}  // namespace

MenuWatcher::MenuWatcher(HWND keyTarget, std::vector<WPARAM> keys, DWORD timeoutMs)
    : target_(keyTarget), keys_(std::move(keys)), timeoutMs_(timeoutMs), thread_([this] { watch(); }) {}

void MenuWatcher::watch()
{
    HWND menuWindow = nullptr;
    for (const DWORD start = GetTickCount(); !menuWindow && GetTickCount() - start < timeoutMs_; Sleep(10))
        menuWindow = findOwnWindow("#32768");
    if (!menuWindow) return;
    Sleep(50);
    seen_.shown = true;
    GetWindowRect(menuWindow, &seen_.rect);
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    record(menu);
    HMENU opened = menu;
    for (WPARAM key : keys_) {
        // Another window's activation closes a menu at once; a key pressed
        // after that would reach the window underneath instead.
        if (!IsWindowVisible(menuWindow) || !press(menuWindow, key, &opened)) {
            seen_.closedEarly = true;
            return;
        }
    }
    closeIfStillOpen(!keys_.empty() && keys_.back() >= kChoose);
}

void MenuWatcher::record(HMENU menu)
{
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        GetMenuStringA(menu, i, text, sizeof(text), MF_BYPOSITION);
        seen_.items.push_back(text);
        seen_.states.push_back(GetMenuState(menu, i, MF_BYPOSITION));
        std::vector<std::string> sub;
        HMENU subMenu = GetSubMenu(menu, i);
        for (int j = 0; subMenu && j < GetMenuItemCount(subMenu); ++j) {
            char subText[128] = {};
            GetMenuStringA(subMenu, j, subText, sizeof(subText), MF_BYPOSITION);
            sub.push_back(subText);
        }
        seen_.subItems.push_back(std::move(sub));
    }
}

// Presses one key of the list; false when the menu went away meanwhile.
bool MenuWatcher::press(HWND menuWindow, WPARAM key, HMENU* opened)
{
    if (key < kChoose) {
        postKey(target_, key);
        Sleep(30);
        return true;
    }
    HMENU in = *opened;
    if (key >= kChooseInSubMenu) {
        // The sub-menu opens with its first item highlighted. A Down pressed
        // before it opens would move in the parent menu instead, so a loaded
        // machine gets its time.
        for (int wait = 0; wait < 500 && highlightedIn(in) < 0 && IsMenu(in); ++wait) Sleep(10);
    }
    const int wanted = static_cast<int>(key - (key >= kChooseInSubMenu ? kChooseInSubMenu : kChoose));
    for (int tries = 0; tries < 20 && highlightedIn(in) != wanted; ++tries) {
        if (!IsMenu(in) || !IsWindowVisible(menuWindow)) return false;
        const int before = highlightedIn(in);
        postKey(target_, VK_DOWN);
        for (int wait = 0; wait < 200 && highlightedIn(in) == before && IsMenu(in); ++wait) Sleep(10);
    }
    if (!IsMenu(in) || !IsWindowVisible(menuWindow)) return false;
    *opened = GetSubMenu(in, wanted);
    postKey(target_, VK_RETURN);
    return true;
}

// Under load Wine's menu has been seen to drop an Enter and stay open.
// Until the menu's loop returns nothing was chosen, so the choice is safely
// pressed again; failing that, Escape closes every level, and the test
// fails on what it did not see instead of waiting for ever.
void MenuWatcher::closeIfStillOpen(bool lastWasChoice)
{
    const auto closedWithin = [](DWORD ms) {
        for (const DWORD start = GetTickCount(); GetTickCount() - start < ms; Sleep(10))
            if (!anyOwnMenuOpen()) return true;
        return false;
    };
    if (closedWithin(3000)) return;
    for (int again = 0; lastWasChoice && again < 3; ++again) {
        postKey(target_, VK_RETURN);
        if (closedWithin(3000)) return;
    }
    for (int level = 0; level < 10; ++level) {
        postKey(target_, VK_ESCAPE);
        if (closedWithin(1000)) return;
    }
}

MenuWatcher::~MenuWatcher()
{
    if (thread_.joinable()) thread_.join();
}

const MenuWatcher::Seen& MenuWatcher::join()
{
    if (thread_.joinable()) thread_.join();
    return seen_;
}

}  // namespace testing_support
