// Small RAII guards for Win32 handles, device contexts and selections.
// Each guard owns exactly one thing and releases it once; none can be
// copied. A guard whose handle is null releases nothing.
#pragma once

#include <windows.h>

#include "common/non_copyable.h"

namespace win {

// The guard of one handle that a single call releases: Close(handle).
// Null and INVALID_HANDLE_VALUE (what CreateFileA and FindFirstFileA give
// on failure) hold nothing. release() hands ownership to the caller.
template <class Handle, auto Close>
class Scoped : NonCopyable {
public:
    explicit Scoped(Handle handle = nullptr) : handle_(handle) {}
    ~Scoped() { reset(); }

    Handle get() const { return handle_; }
    bool valid() const { return handle_ && handle_ != static_cast<Handle>(INVALID_HANDLE_VALUE); }
    // Resetting to the handle already held keeps it: releasing it would
    // leave the guard holding a dead handle.
    void reset(Handle handle = nullptr)
    {
        if (handle == handle_) return;
        if (valid()) Close(handle_);
        handle_ = handle;
    }
    Handle release()
    {
        const Handle handle = handle_;
        handle_ = nullptr;
        return handle;
    }

private:
    Handle handle_;
};

// A kernel handle (process, thread, file, event), closed with CloseHandle.
using ScopedHandle = Scoped<HANDLE, CloseHandle>;

// A FindFirstFileA search, ended with FindClose.
using ScopedFind = Scoped<HANDLE, FindClose>;

// Any GDI object (bitmap, brush, font, pen, region), deleted with
// DeleteObject.
template <typename T>
using ScopedGdiObject = Scoped<T, DeleteObject>;
using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedBrush = ScopedGdiObject<HBRUSH>;

// A menu that is not attached to a window, destroyed with DestroyMenu.
using ScopedMenu = Scoped<HMENU, DestroyMenu>;

// An icon made by LoadImage without LR_SHARED, destroyed with DestroyIcon.
using ScopedIcon = Scoped<HICON, DestroyIcon>;

// A memory DC from CreateCompatibleDC, deleted with DeleteDC.
class ScopedMemDC : public Scoped<HDC, DeleteDC> {
public:
    explicit ScopedMemDC(HDC compatibleWith) : Scoped(CreateCompatibleDC(compatibleWith)) {}
};

// A window's DC taken with Get (GetDC: the client area; GetWindowDC: the
// whole window), given back with ReleaseDC.
template <auto Get>
class ScopedReleasedDC : NonCopyable {
public:
    explicit ScopedReleasedDC(HWND hwnd) : hwnd_(hwnd), hdc_(Get(hwnd)) {}
    ~ScopedReleasedDC() { if (hdc_) ReleaseDC(hwnd_, hdc_); }
    HDC get() const { return hdc_; }

private:
    HWND hwnd_;
    HDC hdc_;
};

using ScopedGetDC = ScopedReleasedDC<GetDC>;
using ScopedWindowDC = ScopedReleasedDC<GetWindowDC>;

// BeginPaint / EndPaint around one WM_PAINT.
class ScopedPaint : NonCopyable {
public:
    explicit ScopedPaint(HWND hwnd) : hwnd_(hwnd) { hdc_ = BeginPaint(hwnd_, &ps_); }
    ~ScopedPaint() { EndPaint(hwnd_, &ps_); }
    HDC get() const { return hdc_; }
    const PAINTSTRUCT& info() const { return ps_; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC hdc_;
};

// Selects an object into a DC and selects the previous one back.
class ScopedSelect : NonCopyable {
public:
    ScopedSelect(HDC hdc, HGDIOBJ object)
        : hdc_(hdc), previous_(object ? SelectObject(hdc, object) : nullptr) {}
    ~ScopedSelect() { if (previous_) SelectObject(hdc_, previous_); }

private:
    HDC hdc_;
    HGDIOBJ previous_;
};

// A slim reader-writer lock held exclusively for one scope.
class ScopedSrwExclusive : NonCopyable {
public:
    explicit ScopedSrwExclusive(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~ScopedSrwExclusive() { ReleaseSRWLockExclusive(&lock_); }

private:
    SRWLOCK& lock_;
};

}  // namespace win
