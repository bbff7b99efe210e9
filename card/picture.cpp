#include "card/picture.h"

#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>

#include "common/non_copyable.h"
#include "common/scoped_com.h"
#include "common/scoped_win.h"

namespace card {

namespace {

namespace gp = Gdiplus::DllExports;

unsigned bigEndian16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
unsigned bigEndian32(const unsigned char* p) { return (bigEndian16(p) << 16) | bigEndian16(p + 2); }
unsigned littleEndian16(const unsigned char* p) { return p[0] | (p[1] << 8); }
unsigned littleEndian32(const unsigned char* p) { return littleEndian16(p) | (littleEndian16(p + 2) << 16); }

// A JPEG's frame header (any SOF marker) holds its size; segments before it
// (EXIF, colour profiles) are stepped over by their lengths.
bool jpegSize(const unsigned char* b, std::size_t size, unsigned* width, unsigned* height)
{
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (b[at] != 0xFF) return false;
        const unsigned marker = b[at + 1];
        if (marker == 0xFF) { ++at; continue; }  // fill byte
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { at += 2; continue; }  // no length
        const std::size_t length = bigEndian16(b + at + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > size) return false;
            *height = bigEndian16(b + at + 5);
            *width = bigEndian16(b + at + 7);
            return true;
        }
        if (length < 2 || marker == 0xD9 || marker == 0xDA) return false;  // end or scan before any frame
        at += 2 + length;
    }
    return false;
}

// The decoded image, disposed when the guard goes.
class ScopedBitmap : NonCopyable {
public:
    ~ScopedBitmap() { if (bitmap_) gp::GdipDisposeImage(bitmap_); }
    Gdiplus::GpBitmap** out() { return &bitmap_; }
    Gdiplus::GpBitmap* get() const { return bitmap_; }

private:
    Gdiplus::GpBitmap* bitmap_ = nullptr;
};

// The whole file in a movable global block, the form a stream on memory
// takes; null when it cannot be read or is too large.
HGLOBAL readWholeFile(const std::string& path)
{
    const win::ScopedHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER size;
    if (!file.valid() || !GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 ||
        static_cast<std::uint64_t>(size.QuadPart) > kPictureFileLimit)
        return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size.QuadPart));
    if (!block) return nullptr;
    DWORD read = 0;
    const bool whole = ReadFile(file.get(), GlobalLock(block), static_cast<DWORD>(size.QuadPart), &read, nullptr) &&
                       read == size.QuadPart;
    GlobalUnlock(block);
    if (whole) return block;
    GlobalFree(block);
    return nullptr;
}

bool acceptableSize(HGLOBAL block)
{
    unsigned width = 0, height = 0;
    const bool known = declaredSize(static_cast<const unsigned char*>(GlobalLock(block)), GlobalSize(block),
                                    &width, &height);
    GlobalUnlock(block);
    return known && width > 0 && height > 0 && width <= kPictureSideLimit && height <= kPictureSideLimit &&
           static_cast<std::uint64_t>(width) * height <= kPicturePixelLimit;
}

// One channel of the average of `count` samples, each weighted by its
// alpha (`sum` holds channel times alpha), laid over the background's.
std::uint32_t blend(std::uint64_t sum, std::uint64_t alphaSum, std::uint64_t count, unsigned background)
{
    return static_cast<std::uint32_t>((sum + background * (count * 255 - alphaSum)) / (count * 255));
}

// A band is read in the image's own layout where that is a plain one (24
// bits, as JPEGs and most BMPs decode, or 32), which GDI+ hands over
// without converting; any other (palettes, 16 or 48 bits) is converted to
// 32-bit ARGB a band at a time.
Gdiplus::PixelFormat readingFormat(Gdiplus::GpBitmap* bitmap)
{
    Gdiplus::PixelFormat format = 0;
    gp::GdipGetImagePixelFormat(bitmap, &format);
    return format == PixelFormat24bppRGB || format == PixelFormat32bppRGB ? format : PixelFormat32bppARGB;
}

// Each scaled pixel is the average of the source pixels it covers. The
// source is read a band of rows at a time, one band per scaled row, so no
// second copy of the whole image is ever made.
bool scaleInto(Gdiplus::GpBitmap* bitmap, unsigned width, unsigned height, COLORREF background, Picture* picture)
{
    const SIZE fit = fittedSize(width, height);
    const unsigned w = static_cast<unsigned>(fit.cx), h = static_cast<unsigned>(fit.cy);
    const Gdiplus::PixelFormat format = readingFormat(bitmap);
    const unsigned pixelBytes = format == PixelFormat24bppRGB ? 3 : 4;
    const bool alpha = format == PixelFormat32bppARGB;
    picture->pixels.resize(static_cast<std::size_t>(w) * h);
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(w) * 4);
    for (unsigned row = 0; row < h; ++row) {
        const unsigned top = row * height / h, bottom = (row + 1) * height / h;
        Gdiplus::GpRect band(0, static_cast<INT>(top), static_cast<INT>(width), static_cast<INT>(bottom - top));
        Gdiplus::BitmapData data{};
        if (gp::GdipBitmapLockBits(bitmap, &band, Gdiplus::ImageLockModeRead, format, &data) != Gdiplus::Ok)
            return false;
        std::fill(sums.begin(), sums.end(), 0);
        for (unsigned y = 0; y < bottom - top; ++y) {
            const unsigned char* line = static_cast<const unsigned char*>(data.Scan0) +
                                        static_cast<std::ptrdiff_t>(y) * data.Stride;
            for (unsigned column = 0; column < w; ++column) {
                std::uint64_t* sum = &sums[column * 4];
                for (unsigned x = column * width / w, end = (column + 1) * width / w; x < end; ++x) {
                    const unsigned char* p = line + x * pixelBytes;  // blue, green, red, alpha
                    const unsigned a = alpha ? p[3] : 255;
                    sum[0] += a;
                    sum[1] += p[2] * a;
                    sum[2] += p[1] * a;
                    sum[3] += p[0] * a;
                }
            }
        }
        gp::GdipBitmapUnlockBits(bitmap, &data);
        for (unsigned column = 0; column < w; ++column) {
            const std::uint64_t* sum = &sums[column * 4];
            const std::uint64_t count = static_cast<std::uint64_t>(bottom - top) *
                                        ((column + 1) * width / w - column * width / w);
            picture->pixels[row * w + column] = blend(sum[1], sum[0], count, GetRValue(background)) << 16 |
                                                blend(sum[2], sum[0], count, GetGValue(background)) << 8 |
                                                blend(sum[3], sum[0], count, GetBValue(background));
        }
    }
    picture->width = static_cast<int>(w);
    picture->height = static_cast<int>(h);
    return true;
}

}  // namespace

bool declaredSize(const unsigned char* b, std::size_t size, unsigned* width, unsigned* height)
{
    *width = *height = 0;
    if (size >= 24 && bigEndian32(b) == 0x89504E47u && bigEndian32(b + 12) == 0x49484452u) {  // "\x89PNG", "IHDR"
        *width = bigEndian32(b + 16);
        *height = bigEndian32(b + 20);
        return true;
    }
    if (size >= 26 && b[0] == 'B' && b[1] == 'M') {
        if (littleEndian32(b + 14) == 12) {  // the old core header: 16-bit sizes
            *width = littleEndian16(b + 18);
            *height = littleEndian16(b + 20);
        } else {
            const auto w = static_cast<std::int32_t>(littleEndian32(b + 18));
            const auto h = static_cast<std::int32_t>(littleEndian32(b + 22));  // negative: rows from the top
            *width = static_cast<unsigned>(w < 0 ? 0 : w);
            *height = static_cast<unsigned>(h < 0 ? -static_cast<std::int64_t>(h) : h);
        }
        return true;
    }
    if (size >= 4 && b[0] == 0xFF && b[1] == 0xD8) return jpegSize(b, size, width, height);
    return false;
}

SIZE fittedSize(unsigned width, unsigned height)
{
    std::uint64_t w = width, h = height;
    if (w > kPictureBoxWidth) {
        h = h * kPictureBoxWidth / w;
        w = kPictureBoxWidth;
    }
    if (h > kPictureBoxHeight) {
        w = w * kPictureBoxHeight / h;
        h = kPictureBoxHeight;
    }
    return SIZE{static_cast<LONG>(w ? w : 1), static_cast<LONG>(h ? h : 1)};
}

Picture loadPicture(const std::string& path, COLORREF background)
{
    Picture picture;
    HGLOBAL block = readWholeFile(path);
    if (!block) return picture;
    // The stream frees the block when it goes, after the image made from it.
    win::ScopedComPtr<IStream> stream;
    if (!acceptableSize(block) || FAILED(CreateStreamOnHGlobal(block, TRUE, reinterpret_cast<IStream**>(stream.out())))) {
        GlobalFree(block);
        return picture;
    }
    ScopedBitmap bitmap;
    UINT width = 0, height = 0;
    if (gp::GdipCreateBitmapFromStream(stream.get(), bitmap.out()) != Gdiplus::Ok ||
        gp::GdipGetImageWidth(bitmap.get(), &width) != Gdiplus::Ok ||
        gp::GdipGetImageHeight(bitmap.get(), &height) != Gdiplus::Ok || !width || !height ||
        !scaleInto(bitmap.get(), width, height, background, &picture))
        picture = Picture();
    return picture;
}

}  // namespace card
