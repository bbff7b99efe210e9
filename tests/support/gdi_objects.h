// How many GDI objects this process holds, for leak tests.
#pragma once

namespace testing_support {

// GetGuiResources(GR_GDIOBJECTS) where the system implements it; where it
// does not (Wine), the live entries of the process's GDI handle table, the
// same table that the system's count is taken from. -1 when neither is
// available.
long gdiObjectCount();

}  // namespace testing_support
