/*
 * Builds the keyboard focus order by walking kControls from its last row to its first. Rows that
 * are not tab stops, and controls that are missing, hidden or disabled, are skipped. Each query
 * rebuilds the order, so it always reflects the controls' current state.
 */
#include "ui/controls/tab_order.h"

#include <algorithm>

#include "ui/controls/window_handles.h"

namespace ui {

std::vector<HWND> tabOrder()
{
    std::vector<HWND> order;
    // With the rows as defined, the order starts mapList, loadMapButton, deleteMapButton, then
    // helpButton; both labels are skipped.
    for (int i = kControlCount - 1; i >= 0; --i) {
        if (!kControls[i].tabStop) continue;
        HWND hwnd = control(kControls[i].role);
        if (hwnd && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) order.push_back(hwnd);
    }
    return order;
}

HWND firstTabStop()
{
    std::vector<HWND> order = tabOrder();
    return order.empty() ? nullptr : order.front();
}

HWND nextTabStop(HWND from, bool backwards)
{
    std::vector<HWND> order = tabOrder();
    if (order.empty()) return nullptr;
    auto it = std::find(order.begin(), order.end(), from);
    if (it == order.end()) return backwards ? order.back() : order.front();
    const std::size_t n = order.size();
    const std::size_t index = static_cast<std::size_t>(it - order.begin());
    // Adding n keeps the unsigned index from wrapping below zero. With n = 3, index 0 going
    // backwards gives (0+3-1)%3 = 2, and index 2 going forwards gives 0.
    return order[backwards ? (index + n - 1) % n : (index + 1) % n];
}

}  // namespace ui
