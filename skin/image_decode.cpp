#include "skin/image_decode.h"

#include "skin/gdiplus_flat.h"
#include "skin/hglobal_stream.h"

namespace skin {

namespace {

const GUID kZeroGuid{};
const GUID* timeFrameDimension = &kZeroGuid;

}  // namespace

void setTimeFrameDimension(const GUID* id)
{
    timeFrameDimension = id ? id : &kZeroGuid;
}

ImageHandle decodeImage(ByteSpan bytes)
{
    HGlobalStream memory;
    if (!memory.create(bytes, true)) return nullptr;

    Gdiplus::GpImage* image = nullptr;
    if (gp::GdipLoadImageFromStream(memory.getStream(), &image) != Gdiplus::Ok) {
        image = nullptr;
    }
    // For a PNG this changes nothing; an animated image shows its first frame.
    gp::GdipImageSelectActiveFrame(image, timeFrameDimension, 0);
    if (!image) return nullptr;  // the destructor frees the block at once

    // GDI+ may read the stream for as long as the image lives.
    memory.detach();
    return image;
}

}  // namespace skin
