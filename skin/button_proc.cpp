/*
 * Runs the messages of image buttons. Painting and focus are handled here, while mouse, enable and
 * BM_SETSTATE messages first reach the saved standard procedure and then move the draw state
 * stored in a window property. Every state change goes through setDrawState, which stores the
 * state and redraws through drawButton.
 */
#include "skin/button_proc.h"

#include "skin/button_paint.h"
#include "skin/properties.h"
#include "skin/subclass.h"

namespace skin {

namespace {

#if !defined(_WIN64)
// On 32-bit builds, compilation stops unless TRACKMOUSEEVENT is 16 bytes.
static_assert(sizeof(TRACKMOUSEEVENT) == 16, "the 16-byte TRACKMOUSEEVENT");
#endif

DrawState drawStateOf(HWND button)
{
    return static_cast<DrawState>(readProp(button, kPropDrawState));
}

bool hasFocusFlag(HWND button)
{
    return readProp(button, kPropIsFocus) != 0;
}

// Leave tracking is asked for only when the pointer enters, so that moves
// inside the button cost nothing.
void onMouseMove(HWND button)
{
    const DrawState state = drawStateOf(button);
    if (state == DrawState::Over || state == DrawState::Down) return;
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = button;
    track.dwHoverTime = 0;
    // The requested WM_MOUSELEAVE comes back to buttonProc, which sets Normal.
    TrackMouseEvent(&track);
    setDrawState(button, DrawState::Over, true);
}

void onEnable(HWND button, WPARAM enabled)
{
    setDrawState(button, enabled ? DrawState::Normal : DrawState::Disabled, true);
}

void onSetFocus(HWND button)
{
    writeProp(button, kPropIsFocus, 1);
    // Gaining focus turns a pressed look into Over; losing it in onKillFocus turns Over into
    // Normal but keeps Down.
    if (drawStateOf(button) == DrawState::Down) setDrawState(button, DrawState::Over, true);
}

void onKillFocus(HWND button)
{
    writeProp(button, kPropIsFocus, 0);
    if (drawStateOf(button) == DrawState::Over) setDrawState(button, DrawState::Normal, true);
}

void onLButtonUp(HWND button)
{
    const bool wasDown = drawStateOf(button) == DrawState::Down;
    // A release after Down shows Over; any other release shows Normal.
    setDrawState(button, wasDown ? DrawState::Over : DrawState::Normal, true);
}

}  // namespace

void setDrawState(HWND button, DrawState state, bool force)
{
    // The property is written before drawButton so the redraw picks the new state's image; an
    // unchanged state without force draws nothing.
    if (state != drawStateOf(button)) {
        writeProp(button, kPropDrawState, static_cast<INT_PTR>(state));
        drawButton(button);
    } else if (force) {
        drawButton(button);
    }
}

void onSetState(HWND button, WPARAM pressed)
{
    // Only exactly 1 counts as pressed; for example, 2 shows Over or Normal depending on the focus
    // flag.
    if (pressed == 1) {
        setDrawState(button, DrawState::Down);
    } else {
        setDrawState(button, hasFocusFlag(button) ? DrawState::Over : DrawState::Normal);
    }
    // This extra drawButton makes the message redraw even when the state did not change.
    drawButton(button);
}

LRESULT CALLBACK buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        paintButton(button);
        return 0;
    // No non-client painting happens at all, and WM_ERASEBKGND reports the erase as done without
    // erasing, leaving the pixels already on screen for cacheBackground to capture.
    case WM_NCPAINT:
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFOCUS:
        onSetFocus(button);
        return 0;
    case WM_KILLFOCUS:
        onKillFocus(button);
        return 0;
    case WM_NCDESTROY:
        // The cached background is the button's alone; the standard
        // procedure still sees the message.
        dropCachedBackground(button);
        break;
    default:
        break;
    }

    // The standard procedure handles these first, so the state read by the
    // handlers below is the one it has left behind.
    const LRESULT result = callSavedProc(button, message, wParam, lParam);
    switch (message) {
    case WM_MOUSEMOVE: onMouseMove(button); break;
    case WM_MOUSELEAVE: setDrawState(button, DrawState::Normal, true); break;
    case WM_ENABLE: onEnable(button, wParam); break;
    case BM_SETSTATE: onSetState(button, wParam); break;
    case WM_LBUTTONDOWN: setDrawState(button, DrawState::Down, true); break;
    case WM_LBUTTONUP: onLButtonUp(button); break;
    default: break;
    }
    return result;
}

}  // namespace skin
