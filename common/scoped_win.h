// Small RAII guards for Win32 handles, device contexts and selections.
// Each guard owns exactly one thing and releases it once; none can be
// copied. A guard whose handle is null releases nothing.
#pragma once

#include <windows.h>

namespace win {

// Closes a kernel handle (process, thread, file) with CloseHandle.
class ScopedHandle {
public:
    explicit ScopedHandle(HANDLE handle = nullptr) : handle_(handle) {}
    ~ScopedHandle() { reset(); }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ && handle_ != INVALID_HANDLE_VALUE; }
    // Resetting to the handle already held keeps it: closing it would
    // leave the guard holding a dead handle.
    void reset(HANDLE handle = nullptr)
    {
        if (handle == handle_) return;
        if (valid()) CloseHandle(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_;
};

// Ends a FindFirstFileA search with FindClose.
class ScopedFind {
public:
    explicit ScopedFind(HANDLE find) : find_(find) {}
    ~ScopedFind() { if (valid()) FindClose(find_); }
    ScopedFind(const ScopedFind&) = delete;
    ScopedFind& operator=(const ScopedFind&) = delete;

    HANDLE get() const { return find_; }
    bool valid() const { return find_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE find_;
};

// A window's client-area DC from GetDC, or its whole-window DC from
// GetWindowDC; both go back with ReleaseDC.
class ScopedGetDC {
public:
    explicit ScopedGetDC(HWND hwnd) : hwnd_(hwnd), hdc_(GetDC(hwnd)) {}
    ~ScopedGetDC() { if (hdc_) ReleaseDC(hwnd_, hdc_); }
    ScopedGetDC(const ScopedGetDC&) = delete;
    ScopedGetDC& operator=(const ScopedGetDC&) = delete;
    HDC get() const { return hdc_; }

private:
    HWND hwnd_;
    HDC hdc_;
};

class ScopedWindowDC {
public:
    explicit ScopedWindowDC(HWND hwnd) : hwnd_(hwnd), hdc_(GetWindowDC(hwnd)) {}
    ~ScopedWindowDC() { if (hdc_) ReleaseDC(hwnd_, hdc_); }
    ScopedWindowDC(const ScopedWindowDC&) = delete;
    ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;
    HDC get() const { return hdc_; }

private:
    HWND hwnd_;
    HDC hdc_;
};

// A memory DC from CreateCompatibleDC, deleted with DeleteDC.
class ScopedMemDC {
public:
    explicit ScopedMemDC(HDC compatibleWith) : hdc_(CreateCompatibleDC(compatibleWith)) {}
    ~ScopedMemDC() { if (hdc_) DeleteDC(hdc_); }
    ScopedMemDC(const ScopedMemDC&) = delete;
    ScopedMemDC& operator=(const ScopedMemDC&) = delete;
    HDC get() const { return hdc_; }

private:
    HDC hdc_;
};

// BeginPaint / EndPaint around one WM_PAINT.
class ScopedPaint {
public:
    explicit ScopedPaint(HWND hwnd) : hwnd_(hwnd) { hdc_ = BeginPaint(hwnd_, &ps_); }
    ~ScopedPaint() { EndPaint(hwnd_, &ps_); }
    ScopedPaint(const ScopedPaint&) = delete;
    ScopedPaint& operator=(const ScopedPaint&) = delete;
    HDC get() const { return hdc_; }
    const PAINTSTRUCT& info() const { return ps_; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC hdc_;
};

// Any GDI object (bitmap, brush, font, pen, region) deleted with
// DeleteObject. release() hands ownership to the caller.
template <typename T>
class ScopedGdiObject {
public:
    explicit ScopedGdiObject(T object = nullptr) : object_(object) {}
    ~ScopedGdiObject() { if (object_) DeleteObject(object_); }
    ScopedGdiObject(const ScopedGdiObject&) = delete;
    ScopedGdiObject& operator=(const ScopedGdiObject&) = delete;

    T get() const { return object_; }
    // Resetting to the object already held keeps it: deleting it would
    // leave the guard holding a dead handle.
    void reset(T object = nullptr)
    {
        if (object == object_) return;
        if (object_) DeleteObject(object_);
        object_ = object;
    }
    T release()
    {
        T object = object_;
        object_ = nullptr;
        return object;
    }

private:
    T object_;
};

using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedBrush = ScopedGdiObject<HBRUSH>;

// Selects an object into a DC and selects the previous one back.
class ScopedSelect {
public:
    ScopedSelect(HDC hdc, HGDIOBJ object)
        : hdc_(hdc), previous_(object ? SelectObject(hdc, object) : nullptr) {}
    ~ScopedSelect() { if (previous_) SelectObject(hdc_, previous_); }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC hdc_;
    HGDIOBJ previous_;
};

// A menu that is not attached to a window, destroyed with DestroyMenu.
class ScopedMenu {
public:
    explicit ScopedMenu(HMENU menu) : menu_(menu) {}
    ~ScopedMenu() { if (menu_) DestroyMenu(menu_); }
    ScopedMenu(const ScopedMenu&) = delete;
    ScopedMenu& operator=(const ScopedMenu&) = delete;
    HMENU get() const { return menu_; }

private:
    HMENU menu_;
};

// An icon made by LoadImage without LR_SHARED, destroyed with DestroyIcon.
class ScopedIcon {
public:
    explicit ScopedIcon(HICON icon) : icon_(icon) {}
    ~ScopedIcon() { if (icon_) DestroyIcon(icon_); }
    ScopedIcon(const ScopedIcon&) = delete;
    ScopedIcon& operator=(const ScopedIcon&) = delete;
    HICON get() const { return icon_; }

private:
    HICON icon_;
};

}  // namespace win
