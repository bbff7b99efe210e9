// Readable test messages for the component's value types.
#pragma once

#include <ostream>

#include "skin/skin_types.h"

namespace skin {

inline void PrintTo(DrawState state, std::ostream* out)
{
    static const char* const names[] = {"Normal", "Over", "Down", "Disabled"};
    const int value = static_cast<int>(state);
    if (value >= 0 && value < 4) *out << names[value];
    else *out << "DrawState(" << value << ")";
}

}  // namespace skin
