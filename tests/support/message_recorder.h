// Records the messages that reach window procedures, so that a test can
// compare what a chain of procedures passed on with an expected table.
// Windows are real; nothing of Win32 is imitated.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "common/non_copyable.h"

namespace testing_support {

struct RecordedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class MessageRecorder : NonCopyable {
public:
    MessageRecorder() = default;
    // Stops recording for every window that is still there: a window made
    // by createWindow answers like DefWindowProcA from then on, and an
    // interposed one gets its procedure back unless the window has been
    // subclassed again since (then the recording procedure stays in the
    // chain and only passes messages on).
    ~MessageRecorder();

    // Creates a window whose own procedure records every message and then
    // answers it with the reply set by replyWith, or DefWindowProcA. The
    // caller destroys the window.
    HWND createWindow(HWND parent, DWORD style, DWORD exStyle, int x, int y, int width,
                      int height, const char* title = "");

    // Puts a recording procedure in front of the window's current one: it
    // records, then passes the message on unchanged.
    void interpose(HWND hwnd);

    // Windows made by createWindow answer `message` with `result`.
    void replyWith(UINT message, LRESULT result);

    // Called for every recorded message at the moment it arrives, before it
    // is handled or passed on (to look at window state at that point).
    void observe(std::function<void(const RecordedMessage&)> observer)
    {
        observer_ = std::move(observer);
    }

    void clear() { messages_.clear(); }
    const std::vector<RecordedMessage>& messages() const { return messages_; }

    // The messages of `hwnd`, in order, keeping only those in `ofInterest`.
    std::vector<UINT> sequence(HWND hwnd, std::initializer_list<UINT> ofInterest) const;
    // How many times `message` reached `hwnd`.
    int count(HWND hwnd, UINT message) const;
    // The last recording of `message` at `hwnd`; false when there is none.
    bool last(HWND hwnd, UINT message, RecordedMessage* found) const;

private:
    static LRESULT CALLBACK ownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK interposedProc(HWND hwnd, UINT message, WPARAM wParam,
                                           LPARAM lParam);
    void record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    void unhook(HWND hwnd) const;

    std::vector<HWND> windows_;
    std::vector<RecordedMessage> messages_;
    std::map<UINT, LRESULT> replies_;
    std::function<void(const RecordedMessage&)> observer_;
};

}  // namespace testing_support
