// PngControl: binding controls, and all it does to the control bound last
// (properties, messages, place, state images, image placement). Tooltips,
// which share one window across the process, are in png_control_tooltip.cpp.
#include "skin/png_control.h"

#include "skin/button_proc.h"
#include "skin/image_decode.h"
#include "skin/parent_proc.h"
#include "skin/properties.h"
#include "skin/subclass.h"

namespace skin {

namespace {

// Indexed in the parameter order of setStateImages and loadStateImages: normal, over, down,
// disabled.
constexpr const char* kStateImageProps[] = {kPropNormalImage, kPropOverImage, kPropDownImage,
                                            kPropDisableImage};

}  // namespace

void PngControl::destroy() {}

// Copies only hwnd; the bound control's state stays in its properties.
PngControl PngControl::copy() const
{
    return *this;
}

bool PngControl::bind(HWND control)
{
    if (!IsWindow(control)) return false;
    const HWND parent = GetParent(control);
    // A parent that is itself a managed control keeps its own procedure.
    if (parent && readProp(parent, kPropType) == 0) subclassOnce(parent, parentProc);
    changeStyle(control, WS_CLIPSIBLINGS, {});
    // With WS_EX_TRANSPARENT, a window is painted only after the siblings beneath it, so the
    // control draws over what they have already drawn.
    changeExStyle(control, {}, WS_EX_TRANSPARENT);
    // The parent must paint its background under its children: that is
    // what a bound control shows through.
    if (parent) changeStyle(parent, WS_CLIPCHILDREN, {});
    // Only a successful bind replaces hwnd; the earlier control keeps its subclassing and
    // properties.
    hwnd = control;
    return true;
}

void PngControl::bindButton(HWND button, ImageHandle normalImage)
{
    if (!bind(button)) return;
    // setProperty targets hwnd, which bind has just set to this button. The type is stored before
    // subclassing, so buttonProc and parentProc see an image button from its first message.
    setProperty(kPropType, static_cast<INT_PTR>(ControlType::ImageButton));
    if (normalImage) setProperty(kPropNormalImage, reinterpret_cast<INT_PTR>(normalImage));
    changeStyle(button, {}, BS_OWNERDRAW);
    subclassOnce(button, buttonProc);
    invalidateInParent(hwnd);
}

HWND PngControl::createButton(HWND parent, int x, int y, int width, int height,
                              const char* caption)
{
    const HWND button = CreateWindowExA(WS_EX_TRANSPARENT, "Button", caption,
                                        WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                                        nullptr, nullptr, nullptr);
    // A failed CreateWindowExA gives 0, which bind rejects, so hwnd stays unchanged and 0 is
    // returned.
    bindButton(button);
    return button;
}

HWND PngControl::getHandle() const
{
    return hwnd;
}

HWND PngControl::getWindow() const
{
    return hwnd;
}

// hwnd is kept after its window is destroyed, so this returns false from then on.
bool PngControl::isValid() const
{
    return IsWindow(hwnd) != FALSE;
}

void PngControl::setProperty(const char* name, INT_PTR value)
{
    writeProp(hwnd, name, value);
}

INT_PTR PngControl::getProperty(const char* name) const
{
    return readProp(hwnd, name);
}

LRESULT PngControl::sendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(hwnd, message, wParam, lParam);
}

LRESULT PngControl::send(UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(hwnd, message, wParam, lParam);
}

// FALSE skips the erase request.
void PngControl::invalidate()
{
    InvalidateRect(hwnd, nullptr, FALSE);
}

void PngControl::move(std::optional<int> x, std::optional<int> y, std::optional<int> width,
                      std::optional<int> height, bool noRedraw)
{
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    UINT flags = SWP_NOZORDER;
    if (noRedraw) flags |= SWP_NOREDRAW;
    // A coordinate pair or size pair is kept only when both halves are absent. For example,
    // move(10) moves to x 10 and keeps the current y, while move({}, {}, 80) resizes to width 80
    // with the current height.
    if (!x && !y) flags |= SWP_NOMOVE;
    if (!width && !height) flags |= SWP_NOSIZE;

    // GetWindowRect gives screen coordinates; the top-left is mapped into the parent's client
    // area, which is what SetWindowPos takes for a child.
    POINT topLeft{rect.left, rect.top};
    if (const HWND parent = GetParent(hwnd)) ScreenToClient(parent, &topLeft);
    SetWindowPos(hwnd, nullptr, x.value_or(topLeft.x), y.value_or(topLeft.y),
                 width.value_or(rect.right - rect.left), height.value_or(rect.bottom - rect.top),
                 flags);
}

void PngControl::setStateImages(std::optional<ImageHandle> normal, std::optional<ImageHandle> over,
                                std::optional<ImageHandle> down,
                                std::optional<ImageHandle> disabled)
{
    // An absent optional leaves its property alone; a present null clears it, so pickStateImage
    // falls back to the normal image.
    const std::optional<ImageHandle> images[] = {normal, over, down, disabled};
    for (int i = 0; i < 4; ++i) {
        if (images[i]) setProperty(kStateImageProps[i], reinterpret_cast<INT_PTR>(*images[i]));
    }
}

void PngControl::loadStateImages(std::optional<ByteSpan> normal, std::optional<ByteSpan> over,
                                 std::optional<ByteSpan> down, std::optional<ByteSpan> disabled)
{
    // Images are never disposed, so one decoded for a window that cannot
    // keep it would only be lost.
    if (!IsWindow(hwnd)) return;
    const std::optional<ByteSpan> sources[] = {normal, over, down, disabled};
    for (int i = 0; i < 4; ++i) {
        if (!sources[i]) continue;
        // A failed decode stores 0, so that state falls back to the normal image; for example, bad
        // Over bytes leave hovering showing the normal image.
        setProperty(kStateImageProps[i], reinterpret_cast<INT_PTR>(decodeImage(*sources[i])));
    }
}

void PngControl::setBackType(int backType)
{
    // drawStateImage reads this at each drawing; no redraw is asked for here.
    setProperty(kPropBackType, backType);
}

}  // namespace skin
