// PngControl: giving an image button its state images.
#include "skin/png_control.h"

#include "skin/image_decode.h"
#include "skin/properties.h"

namespace skin {

namespace {

constexpr const char* kStateImageProps[] = {kPropNormalImage, kPropOverImage, kPropDownImage,
                                            kPropDisableImage};

}  // namespace

void PngControl::setStateImages(std::optional<ImageHandle> normal, std::optional<ImageHandle> over,
                                std::optional<ImageHandle> down,
                                std::optional<ImageHandle> disabled)
{
    const std::optional<ImageHandle> images[] = {normal, over, down, disabled};
    for (int i = 0; i < 4; ++i) {
        if (images[i]) setProperty(kStateImageProps[i], reinterpret_cast<INT_PTR>(*images[i]));
    }
}

void PngControl::loadStateImages(std::optional<ByteSpan> normal, std::optional<ByteSpan> over,
                                 std::optional<ByteSpan> down, std::optional<ByteSpan> disabled)
{
    // Images are never disposed, so one decoded for a window that cannot
    // keep it would only be lost.
    if (!IsWindow(hwnd)) return;
    const std::optional<ByteSpan> sources[] = {normal, over, down, disabled};
    for (int i = 0; i < 4; ++i) {
        if (!sources[i]) continue;
        setProperty(kStateImageProps[i], reinterpret_cast<INT_PTR>(decodeImage(*sources[i])));
    }
}

}  // namespace skin
