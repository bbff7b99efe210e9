/*
 * Starts GDI+ on construction and shuts it down on destruction only if startup produced a token.
 * The skin code gets kFrameDimensionTime through setTimeFrameDimension whether or not startup
 * succeeded.
 */
#include "support/gdiplus_session.h"

#include "skin/gdiplus_flat.h"
#include "skin/image_decode.h"

namespace testsupport {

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

}  // namespace testsupport
