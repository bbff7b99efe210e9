// The GDI+ flat API, and guards for the GDI+ objects that one drawing
// makes. The component uses no GDI+ C++ class.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "common/non_copyable.h"

namespace skin {

namespace gp = Gdiplus::DllExports;

// A GDI+ graphics object on a device context, deleted with
// GdipDeleteGraphics.
class ScopedGraphics : NonCopyable {
public:
    explicit ScopedGraphics(HDC dc) { gp::GdipCreateFromHDC(dc, &graphics_); }
    ~ScopedGraphics() { if (graphics_) gp::GdipDeleteGraphics(graphics_); }
    Gdiplus::GpGraphics* get() const { return graphics_; }

private:
    Gdiplus::GpGraphics* graphics_ = nullptr;
};

// A GDI+ image made for one drawing, disposed with GdipDisposeImage.
class ScopedGpImage : NonCopyable {
public:
    explicit ScopedGpImage(Gdiplus::GpImage* image = nullptr) : image_(image) {}
    ~ScopedGpImage() { if (image_) gp::GdipDisposeImage(image_); }
    Gdiplus::GpImage* get() const { return image_; }

private:
    Gdiplus::GpImage* image_;
};

}  // namespace skin
