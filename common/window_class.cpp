/*
 * Builds this module's window class description from a few traits and registers it, reusing a
 * class already there.
 */
#include "common/window_class.h"

namespace win {

WNDCLASSEXA classInfo(const ClassTraits& traits)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = traits.style;
    wc.lpfnWndProc = traits.procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = traits.background;
    wc.lpszClassName = traits.name;
    return wc;
}

ATOM registerClass(const ClassTraits& traits)
{
    // GetClassInfoEx answers the atom for a class that is there already.
    WNDCLASSEXA existing = {};
    existing.cbSize = sizeof(existing);
    // A second registration of the same name would give 0, so this check keeps repeated calls
    // returning the class's atom.
    if (const ATOM atom = static_cast<ATOM>(GetClassInfoExA(GetModuleHandleA(nullptr), traits.name, &existing)))
        return atom;
    const WNDCLASSEXA wc = classInfo(traits);
    return RegisterClassExA(&wc);
}

}  // namespace win
