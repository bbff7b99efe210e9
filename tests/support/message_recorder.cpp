/*
 * Records the messages windows receive so tests can check which arrived and in what order. A
 * recorder either creates its own window, whose ownProc takes the recorder from the creation
 * parameters at WM_NCCREATE, or interposes on an existing window by swapping in interposedProc and
 * keeping the previous procedure in a window property. Both procedures find the recorder through a
 * second property, append each message to messages_ and tell the optional observer. ownProc may
 * answer from replies_, while interposedProc always passes the message on. The destructor unhooks
 * each window it touched that still names this recorder.
 */
#include "support/message_recorder.h"

#include <algorithm>

#include "common/window_class.h"

namespace testing_support {

namespace {

constexpr char kClassName[] = "TestRecorderWindow";
constexpr char kPropRecorder[] = "TestRecorder_Self";
constexpr char kPropNext[] = "TestRecorder_Next";

MessageRecorder* recorderOf(HWND hwnd)
{
    return static_cast<MessageRecorder*>(GetPropA(hwnd, kPropRecorder));
}

}  // namespace

MessageRecorder::~MessageRecorder()
{
    for (HWND hwnd : windows_) unhook(hwnd);
}

void MessageRecorder::unhook(HWND hwnd) const
{
    // A window that is gone, or a later window with a reused handle, is
    // none of this recorder's business.
    if (!IsWindow(hwnd) || recorderOf(hwnd) != this) return;
    RemovePropA(hwnd, kPropRecorder);
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    // Windows made by createWindow run ownProc, and a window whose procedure was replaced again
    // after interposing keeps that newer one. Both stop here with only the recorder property gone,
    // and kPropNext stays so that a chain still leading to interposedProc keeps working.
    if (current != interposedProc) return;
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropA(hwnd, kPropNext)));
    RemovePropA(hwnd, kPropNext);
}

void MessageRecorder::record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    messages_.push_back(RecordedMessage{hwnd, message, wParam, lParam});
    if (observer_) {
        // The observer gets a copy rather than a reference into messages_, because a message the
        // observer sends to a recorded window would push_back again and could move the vector's
        // storage.
        const RecordedMessage copy = messages_.back();
        observer_(copy);
    }
}

LRESULT CALLBACK MessageRecorder::ownProc(HWND hwnd, UINT message, WPARAM wParam,
                                          LPARAM lParam)
{
    // lpCreateParams carries the recorder that createWindow passed. Any message that arrives
    // before WM_NCCREATE goes to DefWindowProcA unrecorded, because the property is not set yet.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetPropA(hwnd, kPropRecorder, create->lpCreateParams);
    }
    MessageRecorder* recorder = recorderOf(hwnd);
    if (!recorder) return DefWindowProcA(hwnd, message, wParam, lParam);
    recorder->record(hwnd, message, wParam, lParam);
    // A reply replaces default processing for that message on every window this recorder created,
    // and the message is still recorded first.
    const auto reply = recorder->replies_.find(message);
    if (reply != recorder->replies_.end()) return reply->second;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK MessageRecorder::interposedProc(HWND hwnd, UINT message, WPARAM wParam,
                                                 LPARAM lParam)
{
    if (MessageRecorder* recorder = recorderOf(hwnd)) recorder->record(hwnd, message, wParam, lParam);
    // Every message is passed on whether or not it was recorded, so after unhook removes the
    // recorder property the window keeps running its previous procedure.
    const auto next = reinterpret_cast<WNDPROC>(GetPropA(hwnd, kPropNext));
    return CallWindowProcA(next, hwnd, message, wParam, lParam);
}

HWND MessageRecorder::createWindow(HWND parent, DWORD style, DWORD exStyle, int x, int y,
                                   int width, int height, const char* title)
{
    win::registerClass({kClassName, ownProc});
    // This recorder goes in as lpCreateParams, which ownProc stores at WM_NCCREATE. Only a window
    // that was actually created is tracked for unhooking.
    const HWND hwnd = CreateWindowExA(exStyle, kClassName, title, style, x, y, width, height,
                                      parent, nullptr, GetModuleHandleA(nullptr), this);
    if (hwnd) windows_.push_back(hwnd);
    return hwnd;
}

void MessageRecorder::interpose(HWND hwnd)
{
    // The recorder property is set before the procedure is swapped, so the first message through
    // interposedProc is already recorded.
    SetPropA(hwnd, kPropRecorder, this);
    const LONG_PTR previous = SetWindowLongPtrA(hwnd, GWLP_WNDPROC,
                                                reinterpret_cast<LONG_PTR>(interposedProc));
    SetPropA(hwnd, kPropNext, reinterpret_cast<HANDLE>(previous));
    windows_.push_back(hwnd);
}

void MessageRecorder::replyWith(UINT message, LRESULT result)
{
    // A later call for the same message overwrites the earlier reply.
    replies_[message] = result;
}

// Keeps arrival order and repeats, and drops unlisted messages. For example, a window that got
// WM_SIZE, WM_MOVE and WM_SIZE gives {WM_SIZE, WM_SIZE} when asked about {WM_SIZE}.
std::vector<UINT> MessageRecorder::sequence(HWND hwnd, std::initializer_list<UINT> ofInterest) const
{
    std::vector<UINT> result;
    for (const RecordedMessage& m : messages_) {
        if (m.hwnd != hwnd) continue;
        if (std::find(ofInterest.begin(), ofInterest.end(), m.message) != ofInterest.end()) {
            result.push_back(m.message);
        }
    }
    return result;
}

int MessageRecorder::count(HWND hwnd, UINT message) const
{
    return static_cast<int>(std::count_if(messages_.begin(), messages_.end(),
                                          [&](const RecordedMessage& m) {
                                              return m.hwnd == hwnd && m.message == message;
                                          }));
}

// Scans from the newest entry, so the most recent match is copied into *found, and *found is left
// untouched when nothing matches.
bool MessageRecorder::last(HWND hwnd, UINT message, RecordedMessage* found) const
{
    for (auto it = messages_.rbegin(); it != messages_.rend(); ++it) {
        if (it->hwnd == hwnd && it->message == message) {
            *found = *it;
            return true;
        }
    }
    return false;
}

}  // namespace testing_support
