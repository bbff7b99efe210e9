/*
 * Turns an in-memory ARGB pixel grid into PNG file bytes. It finds GDI+'s PNG encoder, wraps a
 * copy of the pixels in a GDI+ bitmap and saves that into a memory stream; pngImage then hands the
 * bytes to the component's decoder. Any failure on the way yields an empty byte vector.
 */
#include "support/png_builder.h"

#include <cstring>
#include <string>

#include "skin/gdiplus_flat.h"
#include "skin/image_decode.h"

namespace testsupport {

namespace gp = Gdiplus::DllExports;

// Half-open ranges: fillRect(1, 1, 3, 2, c) sets (1,1) and (2,1). Coordinates must lie inside the
// image, because set indexes without checks.
void Pixels::fillRect(int left, int top, int right, int bottom, std::uint32_t argb)
{
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) set(x, y, argb);
}

namespace {

bool pngEncoder(CLSID* clsid)
{
    UINT count = 0;
    UINT size = 0;
    // The size covers the codec info array plus the strings its members point into, so the buffer
    // is sized in bytes, not by count.
    gp::GdipGetImageEncodersSize(&count, &size);
    std::vector<unsigned char> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (gp::GdipGetImageEncoders(count, size, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        // The first encoder whose MIME type is PNG wins.
        if (std::wstring(codecs[i].MimeType) == L"image/png") {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<unsigned char> encodePng(const Pixels& pixels)
{
    std::vector<unsigned char> bytes;
    CLSID encoder{};
    if (!pngEncoder(&encoder)) return bytes;

    // The call takes a non-const pointer, hence the copy; scan is declared before image, so it
    // outlives the bitmap. Stride is 4 bytes per pixel: width 3 gives 12.
    std::vector<std::uint32_t> scan(pixels.data(),
                                    pixels.data() + static_cast<size_t>(pixels.width()) * pixels.height());
    Gdiplus::GpBitmap* bitmap = nullptr;
    gp::GdipCreateBitmapFromScan0(pixels.width(), pixels.height(), pixels.width() * 4,
                                  PixelFormat32bppARGB, reinterpret_cast<BYTE*>(scan.data()),
                                  &bitmap);
    const skin::ScopedGpImage image(bitmap);
    IStream* stream = nullptr;
    // CreateStreamOnHGlobal with a null block allocates a growable one, freed with the stream.
    if (!image.get() || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return bytes;
    if (gp::GdipSaveImageToStream(image.get(), stream, &encoder, nullptr) == Gdiplus::Ok) {
        STATSTG stat{};
        // The stream's size bounds the copy, since the global block may be larger than what was
        // written.
        stream->Stat(&stat, STATFLAG_NONAME);
        HGLOBAL block = nullptr;
        GetHGlobalFromStream(stream, &block);
        if (const void* memory = GlobalLock(block)) {
            const auto* first = static_cast<const unsigned char*>(memory);
            bytes.assign(first, first + stat.cbSize.QuadPart);
            GlobalUnlock(block);
        }
    }
    stream->Release();
    return bytes;
}

skin::ImageHandle pngImage(const Pixels& pixels)
{
    const std::vector<unsigned char> bytes = encodePng(pixels);
    return skin::decodeImage(spanOf(bytes));
}

}  // namespace testsupport
