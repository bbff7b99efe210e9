// Redraws of a real image button of the main window: their cost, whether
// they disturb the parent, and whether they leave anything behind.
#include "benches.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "common/scoped_win.h"
#include "handle_count.h"
#include "live_window.h"
#include "skin/button_proc.h"
#include "skin/properties.h"
#include "stopwatch.h"
#include "support/gdi_objects.h"
#include "support/pump.h"
#include "ui/window/main_window.h"

namespace bench {

using testing_support::pumpThroughFilterFor;

namespace {

// What reaches the main window while the button is driven. Clicks of the
// button are kept from the window: a click would install a map.
struct ParentWatch {
    WNDPROC previous = nullptr;
    long paints = 0;
    long clicks = 0;
};
ParentWatch g_watch;

LRESULT CALLBACK watchingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) ++g_watch.paints;
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        ++g_watch.clicks;
        return 0;
    }
    return CallWindowProcA(g_watch.previous, hwnd, msg, wParam, lParam);
}

void watchParent(HWND window)
{
    g_watch.previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchingProc)));
}

// Opens the main window with its messages watched; its image button, or
// null when the window did not open.
HWND openWatchedButton()
{
    const HWND window = openLiveWindow();
    if (!window) return nullptr;
    watchParent(window);
    return ui::control(ui::Role::loadMapButton);
}

// The least any redraw costs: the button's cached background copied to
// its window in one BitBlt.
double bareBlitMs(HWND button, int times)
{
    const HBITMAP cache = reinterpret_cast<HBITMAP>(skin::readProp(button, skin::kPropCacheBitmap));
    const win::ScopedWindowDC dc(button);
    const win::ScopedMemDC memory(dc.get());
    const win::ScopedSelect select(memory.get(), cache);
    const Stopwatch clock;
    for (int i = 0; i < times; ++i) BitBlt(dc.get(), 0, 0, 88, 32, memory.get(), 0, 0, SRCCOPY);
    return clock.elapsedMs() / times;
}

// One read of a window property, which every redraw makes several of.
double propertyReadMs(HWND button, int times)
{
    const Stopwatch clock;
    for (int i = 0; i < times; ++i) GetPropA(button, skin::kPropDrawState);
    return clock.elapsedMs() / times;
}

// One hover and press cycle as the pointer makes it: enter, press, release
// outside the button (no click), leave.
void hoverAndPress(HWND button)
{
    SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(200, 100));
    SendMessageA(button, WM_MOUSELEAVE, 0, 0);
}

}  // namespace

int buttonRedrawBench(int redraws)
{
    const HWND button = openWatchedButton();
    if (!button) return 1;
    RECT rect;
    GetWindowRect(button, &rect);
    pumpThroughFilterFor(50);
    g_watch.paints = 0;

    std::vector<double> times;
    double total = 0, worst = 0;
    for (int i = 0; i < redraws; ++i) {
        const Stopwatch clock;
        skin::setDrawState(button, i % 2 ? skin::DrawState::Down : skin::DrawState::Over, true);
        const double ms = clock.elapsedMs();
        times.push_back(ms);
        total += ms;
        worst = ms > worst ? ms : worst;
        if (i % 100 == 99) pumpThroughFilterFor(0);
    }
    pumpThroughFilterFor(100);
    const long paints = g_watch.paints;
    const double floor = bareBlitMs(button, redraws);
    const double propertyRead = propertyReadMs(button, redraws);
    closeLiveWindow();

    const double mean = total / redraws;
    std::printf("button redraw %ldx%ld (hover/press, %d redraws): mean %.3f ms, median %.3f ms, max %.3f ms"
                " vs goal 1 ms = %.2fx (mean), %.2fx (max); parent WM_PAINT %ld (goal 0);"
                " one bare BitBlt of the button %.1f us, one GetPropA %.1f us\n",
                rect.right - rect.left, rect.bottom - rect.top, redraws, mean, median(times), worst,
                mean / 1.0, worst / 1.0, paints, floor * 1000, propertyRead * 1000);
    return 0;
}

int resourceBench(int cycles)
{
    const HWND button = openWatchedButton();
    if (!button) return 1;
    // A few cycles first: the first press sets the focus and the system
    // makes what it keeps for good (caret, capture, tracking) once.
    for (int i = 0; i < 20; ++i) hoverAndPress(button);
    pumpThroughFilterFor(50);
    const long gdiBefore = testing_support::gdiObjectCount();
    const long handlesBefore = processHandleCount();

    const Stopwatch clock;
    for (int i = 0; i < cycles; ++i) {
        hoverAndPress(button);
        if (i % 200 == 199) pumpThroughFilterFor(0);
    }
    const double ms = clock.elapsedMs();
    pumpThroughFilterFor(100);
    const long gdiAfter = testing_support::gdiObjectCount();
    const long handlesAfter = processHandleCount();
    const long clicks = g_watch.clicks;
    closeLiveWindow();

    if (clicks != 0) std::fprintf(stderr, "qmbench: %ld clicks reached the window\n", clicks);
    std::printf("GDI objects after %d hover+press cycles: %ld vs %ld before = %.2fx (goal: no growth)\n",
                cycles, gdiAfter, gdiBefore,
                gdiBefore > 0 ? static_cast<double>(gdiAfter) / gdiBefore : 0.0);
    std::printf("handles after %d hover+press cycles: %ld vs %ld before = %.2fx (goal: no growth);"
                " %.2f ms per cycle\n",
                cycles, handlesAfter, handlesBefore,
                handlesBefore > 0 ? static_cast<double>(handlesAfter) / handlesBefore : 0.0,
                ms / cycles);
    return clicks == 0 ? 0 : 1;
}

}  // namespace bench
