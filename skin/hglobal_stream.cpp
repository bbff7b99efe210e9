#include "skin/hglobal_stream.h"

#include <cstring>
#include <utility>

namespace skin {

HGlobalStream::HGlobalStream(HGlobalStream&& other) noexcept
    : block(std::exchange(other.block, nullptr)),
      stream(std::exchange(other.stream, nullptr)),
      streamOwnsBlock_(other.streamOwnsBlock_)
{
}

HGlobalStream& HGlobalStream::operator=(HGlobalStream&& other) noexcept
{
    if (this != &other) {
        freeBlock();
        block = std::exchange(other.block, nullptr);
        stream = std::exchange(other.stream, nullptr);
        streamOwnsBlock_ = other.streamOwnsBlock_;
    }
    return *this;
}

HGlobalStream::~HGlobalStream()
{
    destroy();
}

void HGlobalStream::destroy()
{
    freeBlock();
}

HGlobalStream HGlobalStream::copy() const
{
    HGlobalStream twin;
    twin.block = block;
    twin.stream = stream;
    twin.streamOwnsBlock_ = streamOwnsBlock_;
    if (twin.stream) twin.stream->AddRef();
    return twin;
}

void HGlobalStream::freeBlock()
{
    if (!block) return;
    // The stream's reference count tells whether anyone else (a copy, or a
    // GDI+ image that reads the stream) still needs the block; only the last
    // holder of a block made from bytes may free it. A block owned by its
    // stream goes with the stream's last reference.
    // A stream written past its end has moved its block, and `block` then
    // names memory already given back: ask the stream while it is alive.
    const HGLOBAL current = currentBlock();
    ULONG othersLeft = 0;
    if (stream) othersLeft = stream->Release();
    if (!streamOwnsBlock_ && othersLeft == 0) GlobalFree(current);
    block = nullptr;
    stream = nullptr;
}

IStream* HGlobalStream::create(ByteSpan bytes, bool fromBytes)
{
    freeBlock();
    HGLOBAL newBlock = nullptr;
    IStream* newStream = nullptr;
    if (fromBytes) {
        newBlock = GlobalAlloc(GMEM_FIXED, bytes.size);
        if (newBlock) {
            if (void* memory = GlobalLock(newBlock)) {
                if (bytes.size) std::memcpy(memory, bytes.data, bytes.size);
                GlobalUnlock(newBlock);
            }
            CreateStreamOnHGlobal(newBlock, FALSE, &newStream);
        }
    } else {
        newBlock = GlobalAlloc(GMEM_MOVEABLE, 0);
        if (newBlock) CreateStreamOnHGlobal(newBlock, TRUE, &newStream);
    }
    // A block without a stream would have nobody to free it through.
    if (newBlock && !newStream) {
        GlobalFree(newBlock);
        newBlock = nullptr;
    }
    block = newBlock;
    stream = newStream;
    streamOwnsBlock_ = !fromBytes;
    return stream;
}

IStream* HGlobalStream::getStream() const
{
    return stream;
}

// A growing stream may reallocate its block; ask the stream for the block
// that it uses now.
HGLOBAL HGlobalStream::currentBlock() const
{
    if (!block) return nullptr;
    HGLOBAL current = nullptr;
    if (stream && SUCCEEDED(GetHGlobalFromStream(stream, &current)) && current) return current;
    return block;
}

SIZE_T HGlobalStream::getSize() const
{
    const HGLOBAL current = currentBlock();
    return current ? GlobalSize(current) : 0;
}

std::vector<unsigned char> HGlobalStream::toBytes() const
{
    const HGLOBAL current = currentBlock();
    const SIZE_T size = getSize();
    std::vector<unsigned char> bytes;
    if (!current || size == 0) return bytes;
    if (const void* memory = GlobalLock(current)) {
        const auto* first = static_cast<const unsigned char*>(memory);
        bytes.assign(first, first + size);
        GlobalUnlock(current);
    }
    return bytes;
}

void HGlobalStream::detach()
{
    block = nullptr;
    stream = nullptr;
}

}  // namespace skin
