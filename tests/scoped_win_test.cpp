// The handle guards of common/scoped_win.h, checked on real GDI objects and
// kernel handles.
#include <gtest/gtest.h>

#include <windows.h>

#include "common/scoped_win.h"

namespace {

bool handleOpen(HANDLE handle)
{
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

// Giving a guard the handle it already holds must not release it: the
// guard would go on holding a handle that no longer exists and release it
// a second time at the end.
TEST(ScopedGuards, ResetWithTheHeldHandleKeepsItAlive)
{
    const HBITMAP bitmap = CreateBitmap(1, 1, 1, 1, nullptr);
    ASSERT_NE(nullptr, bitmap);
    {
        win::ScopedBitmap guard(bitmap);
        guard.reset(bitmap);
        EXPECT_EQ(bitmap, guard.get());
        EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), GetObjectType(bitmap));
    }
    EXPECT_EQ(0u, GetObjectType(bitmap));

    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, event);
    {
        win::ScopedHandle guard(event);
        guard.reset(event);
        EXPECT_EQ(event, guard.get());
        EXPECT_TRUE(handleOpen(event));
    }
    EXPECT_FALSE(handleOpen(event));
}

}  // namespace
