// The handle guards of common/scoped_win.h and common/scoped_shell.h,
// checked on real GDI objects, menus, device contexts and kernel handles.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <type_traits>

#include "common/scoped_shell.h"
#include "common/scoped_win.h"

namespace {

// No guard can be copied or moved: two guards would release one handle.
template <class Guard>
constexpr bool kOwnsAlone = !std::is_copy_constructible_v<Guard> && !std::is_copy_assignable_v<Guard> &&
                            !std::is_move_constructible_v<Guard> && !std::is_move_assignable_v<Guard>;
static_assert(kOwnsAlone<win::ScopedHandle> && kOwnsAlone<win::ScopedFind> && kOwnsAlone<win::ScopedBitmap> &&
              kOwnsAlone<win::ScopedBrush> && kOwnsAlone<win::ScopedMenu> && kOwnsAlone<win::ScopedIcon> &&
              kOwnsAlone<win::ScopedMemDC> && kOwnsAlone<win::ScopedGetDC> && kOwnsAlone<win::ScopedWindowDC> &&
              kOwnsAlone<win::ScopedPaint> && kOwnsAlone<win::ScopedSelect> && kOwnsAlone<win::ScopedItemList>);

bool handleOpen(HANDLE handle)
{
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

HANDLE newEvent() { return CreateEventA(nullptr, TRUE, FALSE, nullptr); }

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

    const HANDLE event = newEvent();
    ASSERT_NE(nullptr, event);
    {
        win::ScopedHandle guard(event);
        guard.reset(event);
        EXPECT_EQ(event, guard.get());
        EXPECT_TRUE(handleOpen(event));
    }
    EXPECT_FALSE(handleOpen(event));

    const HMENU menu = CreatePopupMenu();
    ASSERT_NE(nullptr, menu);
    {
        win::ScopedMenu guard(menu);
        guard.reset(menu);
        EXPECT_TRUE(IsMenu(menu));
    }
    EXPECT_FALSE(IsMenu(menu));
}

TEST(ScopedGuards, ResetWithAnotherHandleReleasesTheHeldOne)
{
    const HANDLE first = newEvent();
    const HANDLE second = newEvent();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    {
        win::ScopedHandle guard(first);
        guard.reset(second);
        EXPECT_FALSE(handleOpen(first));
        EXPECT_TRUE(handleOpen(second));
        EXPECT_EQ(second, guard.get());
        guard.reset();
        EXPECT_FALSE(handleOpen(second));
        EXPECT_EQ(nullptr, guard.get());
    }
}

TEST(ScopedGuards, ReleaseHandsTheHandleOver)
{
    const HBITMAP bitmap = CreateBitmap(1, 1, 1, 1, nullptr);
    ASSERT_NE(nullptr, bitmap);
    HBITMAP kept = nullptr;
    {
        win::ScopedBitmap guard(bitmap);
        kept = guard.release();
        EXPECT_EQ(nullptr, guard.get());
    }
    EXPECT_EQ(bitmap, kept);
    EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), GetObjectType(kept));
    DeleteObject(kept);
}

// What CreateFileA and FindFirstFileA give on failure is no handle.
TEST(ScopedGuards, FailureValuesHoldNothing)
{
    EXPECT_FALSE(win::ScopedHandle().valid());
    EXPECT_FALSE(win::ScopedHandle(INVALID_HANDLE_VALUE).valid());
    WIN32_FIND_DATAA entry;
    const win::ScopedFind missing(FindFirstFileA("Z:\\qm-no-such-folder\\*", &entry));
    EXPECT_FALSE(missing.valid());

    char folder[MAX_PATH] = {};
    ASSERT_NE(0u, GetTempPathA(sizeof(folder), folder));
    const win::ScopedFind found(FindFirstFileA((std::string(folder) + "*").c_str(), &entry));
    EXPECT_TRUE(found.valid());
}

// The memory DC guard makes a DC of its own rather than taking the one it
// is given.
TEST(ScopedGuards, AMemoryDCIsMadeAndDeleted)
{
    const win::ScopedGetDC screen(nullptr);
    ASSERT_NE(nullptr, screen.get());
    HDC made = nullptr;
    {
        const win::ScopedMemDC memory(screen.get());
        made = memory.get();
        ASSERT_NE(nullptr, made);
        EXPECT_NE(screen.get(), made);
        EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(made));
    }
    EXPECT_EQ(0u, GetObjectType(made));
    EXPECT_EQ(static_cast<DWORD>(OBJ_DC), GetObjectType(screen.get()));
}

}  // namespace
