#include "common/window_class.h"

namespace win {

WNDCLASSEXA classInfo(const ClassSpec& spec)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = spec.style;
    wc.lpfnWndProc = spec.procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = spec.background;
    wc.lpszClassName = spec.name;
    return wc;
}

ATOM registerClass(const ClassSpec& spec)
{
    WNDCLASSEXA wc = classInfo(spec);
    // GetClassInfoEx answers the atom for a class that is there already.
    if (const ATOM existing = static_cast<ATOM>(GetClassInfoExA(wc.hInstance, spec.name, &wc))) return existing;
    wc = classInfo(spec);
    return RegisterClassExA(&wc);
}

}  // namespace win
