/*
 * Decodes image bytes into straight ARGB pixels with GDI+'s flat API. decodeImage copies the bytes
 * into a movable global block, wraps that block in a COM stream that owns it, and builds a GDI+
 * bitmap from the stream. It then locks the whole bitmap as 32bpp ARGB and copies it row by row
 * into an ArgbImage. StreamRef and BitmapRef clean up on every return path, and because the bitmap
 * is declared after the stream, it is disposed before the stream is released.
 */
#include "support/gdiplus_image.h"

#include <objidl.h>
#include <gdiplus.h>

#include <cstring>

namespace testing_support {

namespace gp = Gdiplus::DllExports;

namespace {

// Releases a COM stream once.
class StreamRef {
public:
    StreamRef() = default;
    ~StreamRef() { if (stream_) stream_->Release(); }
    StreamRef(const StreamRef&) = delete;
    StreamRef& operator=(const StreamRef&) = delete;
    IStream** out() { return &stream_; }
    IStream* get() const { return stream_; }

private:
    IStream* stream_ = nullptr;
};

// Disposes a GDI+ bitmap once.
class BitmapRef {
public:
    BitmapRef() = default;
    ~BitmapRef() { if (bitmap_) gp::GdipDisposeImage(bitmap_); }
    BitmapRef(const BitmapRef&) = delete;
    BitmapRef& operator=(const BitmapRef&) = delete;
    Gdiplus::GpBitmap** out() { return &bitmap_; }
    Gdiplus::GpBitmap* get() const { return bitmap_; }

private:
    Gdiplus::GpBitmap* bitmap_ = nullptr;
};

// A stream over a copy of the bytes; the stream frees the memory.
bool openStream(ByteSpan bytes, StreamRef* stream)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size);
    if (!memory) return false;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(target, bytes.data, bytes.size);
    GlobalUnlock(memory);
    // With fDeleteOnRelease TRUE the stream frees the block on its last release. When creation
    // fails no stream has taken the block, so it is freed here instead.
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, stream->out()))) {
        GlobalFree(memory);
        return false;
    }
    return true;
}

}  // namespace

bool decodeImage(ByteSpan bytes, ArgbImage* image)
{
    *image = ArgbImage();
    StreamRef stream;
    // A null data pointer is refused before anything is allocated, and *image has already been
    // reset to empty for every false return.
    if (!bytes.data || !openStream(bytes, &stream)) return false;
    BitmapRef bitmap;
    if (gp::GdipCreateBitmapFromStream(stream.get(), bitmap.out()) != Gdiplus::Ok) return false;

    UINT width = 0, height = 0;
    gp::GdipGetImageWidth(bitmap.get(), &width);
    gp::GdipGetImageHeight(bitmap.get(), &height);
    Gdiplus::GpRect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    Gdiplus::BitmapData data{};
    // Locking as PixelFormat32bppARGB has GDI+ convert whatever format was decoded into straight
    // ARGB, so each locked row holds width 32-bit values.
    if (gp::GdipBitmapLockBits(bitmap.get(), &all, Gdiplus::ImageLockModeRead,
                               PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
        return false;
    }
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->pixels.resize(static_cast<std::size_t>(width) * height);
    for (UINT y = 0; y < height; ++y) {
        // Source rows are stepped by the lock's Stride while destination rows are packed at width
        // pixels, so for a 3-pixel-wide image each copy moves 12 bytes.
        const auto* row = static_cast<const unsigned char*>(data.Scan0) + y * data.Stride;
        std::memcpy(&image->pixels[y * width], row, width * sizeof(std::uint32_t));
    }
    // Unlocking is needed only on this path, because the early return above happens when the lock
    // itself failed.
    gp::GdipBitmapUnlockBits(bitmap.get(), &data);
    return true;
}

}  // namespace testing_support
