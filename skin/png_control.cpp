#include "skin/png_control.h"

#include "skin/button_proc.h"
#include "skin/parent_proc.h"
#include "skin/properties.h"
#include "skin/subclass.h"

namespace skin {

void PngControl::destroy() {}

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
    changeExStyle(control, {}, WS_EX_TRANSPARENT);
    // The parent must paint its background under its children: that is
    // what a bound control shows through.
    if (parent) changeStyle(parent, WS_CLIPCHILDREN, {});
    hwnd = control;
    return true;
}

void PngControl::bindButton(HWND button, ImageHandle normalImage)
{
    if (!bind(button)) return;
    setProperty(kPropType, static_cast<INT_PTR>(ControlType::ImageButton));
    if (normalImage) setProperty(kPropNormalImage, reinterpret_cast<INT_PTR>(normalImage));
    changeStyle(button, {}, BS_OWNERDRAW);
    subclassOnce(button, buttonProc);
    invalidateInParent(hwnd);
}

HWND PngControl::getHandle() const
{
    return hwnd;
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

}  // namespace skin
