// The fifteen button images as PNG bytes compiled into the program
// (8-bit RGBA, transparent background). The arrays live as long as the
// process; nothing here owns or frees anything.
// Made by tools/make_artwork.py together with res/button_images.cpp.
#pragma once

#include "common/byte_span.h"

namespace res {

extern const ByteSpan exitNormalImage;
extern const ByteSpan exitOverImage;
extern const ByteSpan exitDownImage;
extern const ByteSpan loadNormalImage;
extern const ByteSpan loadOverImage;
extern const ByteSpan loadDownImage;
extern const ByteSpan deleteNormalImage;
extern const ByteSpan deleteOverImage;
extern const ByteSpan deleteDownImage;
extern const ByteSpan helpNormalImage;
extern const ByteSpan helpOverImage;
extern const ByteSpan helpDownImage;
extern const ByteSpan plusNormalImage;
extern const ByteSpan plusOverImage;
extern const ByteSpan plusDownImage;

}  // namespace res
