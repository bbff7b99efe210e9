// Modal dialogs and pop-up menus of the program, watched and answered from
// a thread of the test's own while the test thread sits in their modal loop.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/non_copyable.h"

namespace testing_support {

// The caption of the program's message boxes when they are given none.
constexpr char kInfo[] = "信息：";

// A dialog (class "#32770") of this process as the watcher saw it.
struct SeenDialog {
    std::string caption;
    std::string text;   // the message box text (static control 0xFFFF)
    HWND hwnd = nullptr;
    HWND owner = nullptr;
    bool hasIcon = false;
    std::vector<int> buttons;  // identifiers of the enabled push buttons
};

// Watches for dialogs of this process on a thread of its own and answers
// each with a command, in order. Stops after the last answer or on
// destruction. Use while the test thread sits in the modal loop.
class DialogWatcher : NonCopyable {
public:
    explicit DialogWatcher(std::vector<int> answers, DWORD timeoutMs = 10000);
    // `beforeAnswer` runs on the watcher thread for each dialog found, after
    // it was described and before it is answered (to look at the program's
    // windows meanwhile, or to fill in the dialog).
    // A dialog for which `passOver` is true (one that may or may not show
    // in time, such as a progress dialog) is neither answered nor recorded.
    DialogWatcher(std::vector<int> answers, std::function<void(HWND)> beforeAnswer,
                  DWORD timeoutMs = 10000, std::function<bool(HWND)> passOver = nullptr);
    ~DialogWatcher();

    // Waits for the watcher to finish; the dialogs it answered.
    const std::vector<SeenDialog>& join();
    // Stops watching now (for when fewer dialogs than answers are expected
    // and the modal call has already returned); the dialogs answered.
    const std::vector<SeenDialog>& finish();

private:
    void watch();

    std::vector<int> answers_;
    std::function<void(HWND)> beforeAnswer_;
    DWORD timeoutMs_;
    std::function<bool(HWND)> passOver_;
    std::vector<SeenDialog> seen_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// True while a dialog of this process exists, shown or hidden (an answered
// box lingers hidden for a while).
bool anyOwnDialog();

// A visible top-level window of this process and class ("#32770" for a
// dialog) that is not in `skip` (an answered dialog can stay visible until
// its modal loop ends), or null.
HWND findOwnWindow(const char* className, const std::vector<HWND>& skip = {});

// A dialog holding a progress bar: the program's progress window.
bool isProgressDialog(HWND dialog);
// The program's progress window while one is shown, or null.
HWND ownProgressDialog();
// Waits up to `timeoutMs` until the progress window has taken a Cancel
// pressed on it (it greys its Cancel button then); false on timeout. A
// step hook holds the work this way, so a cancel lands between two steps
// however fast the machine.
bool waitForCancelTaken(DWORD timeoutMs);

// Reads what a dialog shows.
SeenDialog describeDialog(HWND dialog);

// Watches for a pop-up menu window ("#32768") of this process for up to
// `timeoutMs`, records it, then posts the given keys to `keyTarget` (the
// menu loop reads the thread's whole queue, so the owner window is a fine
// target). A menu still open a while after the last key would hold the
// test's thread for ever: a choice is pressed again, then Escape closes it.
class MenuWatcher : NonCopyable {
public:
    MenuWatcher(HWND keyTarget, std::vector<WPARAM> keys, DWORD timeoutMs = 30000);
    // Chooses the item at `position`: presses Down until that item is the
    // highlighted one, then Enter. Slow machines lose no key this way.
    static constexpr WPARAM kChoose = 0x10000;
    static std::vector<WPARAM> choose(int position) { return {kChoose + static_cast<WPARAM>(position)}; }
    // Opens the sub-menu at `position` (Enter highlights its first item),
    // then chooses the sub-menu's item at `item` likewise; a further
    // kChooseInSubMenu goes on in the sub-menu that item opened.
    static constexpr WPARAM kChooseInSubMenu = 0x20000;
    static std::vector<WPARAM> chooseIn(int position, int item)
    {
        return {kChoose + static_cast<WPARAM>(position), kChooseInSubMenu + static_cast<WPARAM>(item)};
    }
    ~MenuWatcher();

    struct Seen {
        bool shown = false;
        RECT rect = {};
        std::vector<std::string> items;
        std::vector<UINT> states;  // GetMenuState of each item
        std::vector<std::vector<std::string>> subItems;  // of each item's sub-menu (empty: none)
        // The menu closed before its last key (it lost its activation):
        // nothing was chosen, and the same press may be tried again.
        bool closedEarly = false;
    };
    const Seen& join();

private:
    void watch();
    void record(HMENU menu);
    bool press(HWND menuWindow, WPARAM key, HMENU* opened);
    void closeIfStillOpen(bool lastWasChoice);

    HWND target_;
    std::vector<WPARAM> keys_;
    DWORD timeoutMs_;
    Seen seen_;
    std::thread thread_;
};

}  // namespace testing_support
