// Decoding state images from bytes held in memory.
#pragma once

#include <guiddef.h>

#include "common/byte_span.h"
#include "skin/skin_types.h"

namespace skin {

// The application prepares GDI+'s time frame-dimension identifier at
// start-up and hands it over here; decodeImage selects frame 0 of that
// dimension. The pointer must stay valid; until it is set a zero GUID is
// used. GDI+ itself must be started by the application as well.
void setTimeFrameDimension(const GUID* id);

// Decodes an image (PNG, or anything GDI+ reads) from `bytes`. Returns 0
// when GDI+ cannot load them. The image owns a copy of the bytes, kept
// with its stream for the rest of the process: images are never disposed.
ImageHandle decodeImage(ByteSpan bytes);

}  // namespace skin
