// A global memory block with a COM stream on it: the way image bytes held
// in memory reach GDI+.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <vector>

#include "common/byte_span.h"
#include "common/non_copyable.h"

namespace skin {

// Ownership: each object holds one reference to its stream. A block made
// from bytes belongs to the objects that share it (see copy) and is freed
// once, by whichever of them lets go last; a growable block made without
// bytes belongs to its stream, which frees it when its last reference goes.
// The destructor lets go like destroy(); detach() instead keeps block and
// stream for the rest of the process (what a decoded image needs).
// C++ copies are disabled: copy() makes a second holder explicitly.
class HGlobalStream final : NonCopyable {
public:
    HGLOBAL block = nullptr;
    IStream* stream = nullptr;

    HGlobalStream() = default;
    HGlobalStream(HGlobalStream&& other) noexcept;
    HGlobalStream& operator=(HGlobalStream&& other) noexcept;
    ~HGlobalStream();

    // Lets go of the block and the stream (freeBlock).
    virtual void destroy();
    // A second holder of the same block and stream.
    virtual HGlobalStream copy() const;
    // Lets go of the block: frees it when no other holder (another copy, or
    // a reader such as a GDI+ image) still uses its stream; then block and
    // stream are 0.
    virtual void freeBlock();
    // Lets go of any earlier block, then makes a new one. fromBytes true: a
    // fixed block holding exactly `bytes`, with a stream that does not own
    // it. fromBytes false: an empty growable block owned by its stream.
    // Returns the stream, 0 when it could not be made.
    virtual IStream* create(ByteSpan bytes, bool fromBytes);
    virtual IStream* getStream() const;
    // GlobalSize of the block, 0 without one.
    virtual SIZE_T getSize() const;
    // All getSize() bytes of the block (possibly more than were written),
    // empty without a block.
    virtual std::vector<unsigned char> toBytes() const;

    // Keeps block and stream alive for the rest of the process and forgets
    // them here.
    void detach();

private:
    HGLOBAL currentBlock() const;

    bool streamOwnsBlock_ = false;
};

}  // namespace skin
