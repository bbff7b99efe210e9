/*
 * GDI+ helpers for tests, all needing a live GdiplusSession. decodeImage runs bytes through
 * skin::decodeImage and copies the result out as ARGB rows. encodeImage goes the other way: it
 * turns a Pixels buffer into file bytes with the GDI+ encoder whose MIME type matches, and
 * encodePng fixes that type to PNG. pngImage chains encoding and decoding, so a test can build an
 * image from pixels exactly as the program would load it from a file.
 */
#include "support/gdiplus_tools.h"

#include <cstring>
#include <gdiplus.h>
#include <objidl.h>
#include <string>

#include "skin/gdiplus_flat.h"
#include "skin/image_decode.h"

namespace testing_support {

namespace gp = Gdiplus::DllExports;

const GUID kFrameDimensionTime = {0x6aedbd6d, 0x3fb5, 0x418a,
                                  {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};

GdiplusSession::GdiplusSession()
{
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    skin::setTimeFrameDimension(&kFrameDimensionTime);
}

GdiplusSession::~GdiplusSession()
{
    if (token_) Gdiplus::GdiplusShutdown(token_);
}

// The program's own decoder (skin::decodeImage) makes the image, so the
// tests see the pixels the program draws. The image is disposed here; its
// copy of the bytes stays for the rest of the process, as the program's
// images do.
bool decodeImage(ByteSpan bytes, ArgbImage* image)
{
    *image = ArgbImage();
    // ScopedGpImage disposes the decoded image on each return below, after the pixels have been
    // copied out.
    const skin::ScopedGpImage decoded(skin::decodeImage(bytes));
    if (!decoded.get()) return false;
    auto* bitmap = static_cast<Gdiplus::GpBitmap*>(decoded.get());

    UINT width = 0, height = 0;
    gp::GdipGetImageWidth(bitmap, &width);
    gp::GdipGetImageHeight(bitmap, &height);
    Gdiplus::GpRect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    Gdiplus::BitmapData data{};
    // Locking as 32bpp ARGB converts any decoded format into the straight ARGB layout that
    // ArgbImage holds.
    if (gp::GdipBitmapLockBits(bitmap, &all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) !=
        Gdiplus::Ok) {
        return false;
    }
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->pixels.resize(static_cast<std::size_t>(width) * height);
    for (UINT y = 0; y < height; ++y) {
        // The lock's Stride steps the source rows, while destination rows are packed at width
        // pixels each.
        const auto* row = static_cast<const unsigned char*>(data.Scan0) + y * data.Stride;
        std::memcpy(&image->pixels[y * width], row, width * sizeof(std::uint32_t));
    }
    gp::GdipBitmapUnlockBits(bitmap, &data);
    return true;
}

void Pixels::fillRect(int left, int top, int right, int bottom, std::uint32_t argb)
{
    // Right and bottom are exclusive, so fillRect(1, 1, 3, 2, c) sets only (1,1) and (2,1), and
    // nothing is set when right <= left or bottom <= top.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) set(x, y, argb);
}

namespace {

// The first call reports how many encoders there are and how many bytes their descriptions need.
// The list is then read into a buffer of that size and searched. It returns false when the read
// fails or no MIME type matches.
bool encoderFor(const wchar_t* mimeType, CLSID* clsid)
{
    UINT count = 0;
    UINT size = 0;
    gp::GdipGetImageEncodersSize(&count, &size);
    std::vector<unsigned char> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (gp::GdipGetImageEncoders(count, size, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        // The comparison is exact and case-sensitive, so "image/PNG" would find nothing.
        if (std::wstring(codecs[i].MimeType) == mimeType) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<unsigned char> encodePng(const Pixels& pixels) { return encodeImage(pixels, L"image/png"); }

std::vector<unsigned char> encodeImage(const Pixels& pixels, const wchar_t* mimeType)
{
    std::vector<unsigned char> bytes;
    CLSID encoder{};
    if (!encoderFor(mimeType, &encoder)) return bytes;

    // A writable copy is made because the call takes a non-const buffer. It is declared before the
    // bitmap's owner so that it outlives the bitmap, and the stride is width * 4 because rows are
    // packed.
    std::vector<std::uint32_t> scan(pixels.data(),
                                    pixels.data() + static_cast<size_t>(pixels.width()) * pixels.height());
    Gdiplus::GpBitmap* bitmap = nullptr;
    gp::GdipCreateBitmapFromScan0(pixels.width(), pixels.height(), pixels.width() * 4,
                                  PixelFormat32bppARGB, reinterpret_cast<BYTE*>(scan.data()),
                                  &bitmap);
    const skin::ScopedGpImage image(bitmap);
    IStream* stream = nullptr;
    // A null image here means creation failed. A null block with TRUE lets the stream allocate its
    // own growable memory and free it on release.
    if (!image.get() || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return bytes;
    if (gp::GdipSaveImageToStream(image.get(), stream, &encoder, nullptr) == Gdiplus::Ok) {
        STATSTG stat{};
        // The encoded length comes from the stream's size rather than from the block, which may be
        // larger than what was written.
        stream->Stat(&stat, STATFLAG_NONAME);
        HGLOBAL block = nullptr;
        GetHGlobalFromStream(stream, &block);
        // If the block cannot be locked, the result stays empty even though the save succeeded.
        if (const void* memory = GlobalLock(block)) {
            const auto* first = static_cast<const unsigned char*>(memory);
            bytes.assign(first, first + stat.cbSize.QuadPart);
            GlobalUnlock(block);
        }
    }
    // Released after a successful save and after a failed one alike; the only early return above
    // happens before a stream exists.
    stream->Release();
    return bytes;
}

skin::ImageHandle pngImage(const Pixels& pixels)
{
    // The local bytes are freed at return, and the returned image does not depend on them, since
    // the program's decoder keeps its own copy.
    const std::vector<unsigned char> bytes = encodePng(pixels);
    return skin::decodeImage(spanOf(bytes));
}

}  // namespace testing_support
