// A read-only view of bytes held elsewhere (for example image data compiled
// into the program). It owns nothing.
#pragma once

#include <cstddef>

struct ByteSpan {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};
