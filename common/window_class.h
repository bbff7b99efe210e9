// Registering a window class of this module. The program's classes differ
// only in name, procedure, class styles and background; everything else is
// the arrow cursor and zero.
#pragma once

#include <windows.h>

namespace win {

struct ClassTraits {
    const char* name;
    WNDPROC procedure;
    UINT style = 0;
    HBRUSH background = nullptr;
};

// The class description for this module.
WNDCLASSEXA classInfo(const ClassTraits& traits);

// Registers the class unless this module has it already; its atom, or 0
// when it could not be registered.
ATOM registerClass(const ClassTraits& traits);

}  // namespace win
