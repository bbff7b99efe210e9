// Images from memory: HGlobalStream, decodeImage and the two ways of
// giving an image button its state images.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <vector>

#include "common/non_copyable.h"
#include "skin/gdiplus_flat.h"
#include "skin/hglobal_stream.h"
#include "skin/image_decode.h"
#include "skin/png_control.h"
#include "skin/properties.h"
#include "support/gdiplus_tools.h"
#include "support/skin_windows.h"

namespace {

using namespace testing_support;
using skin::HGlobalStream;
namespace gp = Gdiplus::DllExports;

// Ten bytes that are small enough to compare exactly and that decodeImage rejects as an image.
const std::vector<unsigned char> kBytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Wraps the vector's storage without copying, so the span is valid only while the vector lives and
// is not resized.
ByteSpan span(const std::vector<unsigned char>& bytes) { return ByteSpan{bytes.data(), bytes.size()}; }

std::vector<unsigned char> readAll(IStream* stream, size_t size)
{
    // Rewinds to the start, asks for up to size bytes and trims to the count actually read, so
    // asking for 100 from a ten-byte stream gives exactly the ten bytes.
    std::vector<unsigned char> bytes(size);
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(size), &read);
    bytes.resize(read);
    return bytes;
}

// A freed block either reads as empty or has been handed out again.
bool blockFreed(HGLOBAL block, HGLOBAL reusedBy)
{
    // GlobalSize returns 0 for a handle that no longer names a block, but a freed handle can be
    // handed out again at once, so being equal to the newest block also counts as freed; passing
    // nullptr as reusedBy leaves only the size check.
    return block == reusedBy || GlobalSize(block) == 0;
}

TEST(SkinHGlobalStream, WithoutABlockSizeIsZeroAndBytesEmpty)
{
    // A holder that never made a block must report nothing, and freeBlock and destroy on it must
    // do nothing.
    HGlobalStream memory;
    EXPECT_EQ(nullptr, memory.block);
    EXPECT_EQ(nullptr, memory.getStream());
    EXPECT_EQ(0u, memory.getSize());
    EXPECT_TRUE(memory.toBytes().empty());
    memory.freeBlock();
    memory.destroy();
    EXPECT_EQ(nullptr, memory.block);
}

TEST(SkinHGlobalStream, FromBytesHoldsExactlyTheBytes)
{
    HGlobalStream memory;
    // The true form builds the block from the given bytes, as the following checks show.
    IStream* stream = memory.create(span(kBytes), true);
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(stream, memory.getStream());
    EXPECT_EQ(kBytes.size(), memory.getSize());
    EXPECT_EQ(kBytes, memory.toBytes());
    // Asking for 100 bytes shows the stream ends at exactly the ten given bytes.
    EXPECT_EQ(kBytes, readAll(stream, 100));
    EXPECT_EQ(0u, GlobalFlags(memory.block) & GMEM_DISCARDED);
}

TEST(SkinHGlobalStream, CreatingTwiceFreesTheFirstBlock)
{
    HGlobalStream memory;
    memory.create(span(kBytes), true);
    const HGLOBAL first = memory.block;
    // The block is sized to the bytes exactly, with nothing rounded up.
    ASSERT_EQ(kBytes.size(), GlobalSize(first));

    const std::vector<unsigned char> other(300, 7);
    // A second create with 300 bytes must let go of the ten-byte block and hold only the new one.
    memory.create(span(other), true);
    EXPECT_TRUE(blockFreed(first, memory.block));
    EXPECT_EQ(other, memory.toBytes());
}

TEST(SkinHGlobalStream, WithoutBytesTheStreamGrowsAndToBytesShowsTheBlock)
{
    HGlobalStream memory;
    // With no bytes and false, the stream gets a block that grows as it is written.
    IStream* stream = memory.create(ByteSpan{}, false);
    ASSERT_NE(nullptr, stream);
    const char text[] = "written through the stream";
    ULONG written = 0;
    stream->Write(text, sizeof(text), &written);
    ASSERT_EQ(sizeof(text), written);

    // The block may be larger than what was written.
    EXPECT_GE(memory.getSize(), sizeof(text));
    const std::vector<unsigned char> bytes = memory.toBytes();
    ASSERT_GE(bytes.size(), sizeof(text));
    EXPECT_EQ(0, std::memcmp(bytes.data(), text, sizeof(text)));
}

TEST(SkinHGlobalStream, CopiesShareOneBlockThatIsFreedOnce)
{
    HGlobalStream memory;
    memory.create(span(kBytes), true);
    const HGLOBAL block = memory.block;
    {
        // A copy holds the same block and stream pointer, not a duplicate of the data.
        HGlobalStream twin = memory.copy();
        EXPECT_EQ(memory.block, twin.block);
        EXPECT_EQ(memory.stream, twin.stream);
        // Destroying the twin clears its own handles but must leave the shared block alone, since
        // the original still reads it below.
        twin.destroy();
        EXPECT_EQ(nullptr, twin.block);
        twin.destroy();  // a second destroy finds nothing to free
    }
    // The first holder still reads its bytes.
    EXPECT_EQ(kBytes, memory.toBytes());
    EXPECT_EQ(kBytes, readAll(memory.getStream(), 100));
    // Only this last holder's destroy frees the block.
    memory.destroy();
    EXPECT_TRUE(blockFreed(block, nullptr));
}

TEST(SkinHGlobalStream, AStreamThatOwnsItsBlockIsNeverFreedUnderIt)
{
    IStream* stream = nullptr;
    {
        HGlobalStream memory;
        // A stream made without bytes owns its block, so the block lives as long as the stream and
        // not as long as the holders.
        stream = memory.create(ByteSpan{}, false);
        ASSERT_NE(nullptr, stream);
        ULONG written = 0;
        stream->Write(kBytes.data(), static_cast<ULONG>(kBytes.size()), &written);
        // This extra reference keeps the stream alive after both holders are destroyed at the end
        // of the scope.
        stream->AddRef();  // another reader, as GDI+ is for an image
        HGlobalStream twin = memory.copy();
        twin.destroy();
        memory.destroy();
    }
    EXPECT_EQ(kBytes, readAll(stream, kBytes.size()));
    // The stream still reads its ten bytes, and Release returning 0 shows neither holder left a
    // reference of its own behind.
    EXPECT_EQ(0u, stream->Release());
}

TEST(SkinHGlobalStream, ABlockFromBytesOutlivesTheObjectWhileAReaderHoldsTheStream)
{
    IStream* stream = nullptr;
    {
        HGlobalStream memory;
        stream = memory.create(span(kBytes), true);
        // The reader's reference is taken before the holder goes out of scope; the block must stay
        // readable until that reference is dropped.
        stream->AddRef();
    }
    EXPECT_EQ(kBytes, readAll(stream, kBytes.size()));
    stream->Release();
}

// Writing far past the end of a block made from bytes makes the stream move
// the block (a megabyte does not fit where ten bytes were); the holder must
// free the block where it is now, and only that one.
TEST(SkinHGlobalStream, ABlockFromBytesThatGrewIsFreedOnceWhereItIsNow)
{
    HGlobalStream memory;
    IStream* stream = memory.create(span(kBytes), true);
    ASSERT_NE(nullptr, stream);
    const HGLOBAL made = memory.block;
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(kBytes.size());
    // Seeking to the end makes the write append, growing the stream from 10 to 1,048,586 bytes.
    stream->Seek(end, STREAM_SEEK_SET, nullptr);
    const std::vector<unsigned char> more(1 << 20, 9);
    ULONG written = 0;
    ASSERT_EQ(S_OK, stream->Write(more.data(), static_cast<ULONG>(more.size()), &written));
    HGLOBAL grown = nullptr;
    ASSERT_EQ(S_OK, GetHGlobalFromStream(stream, &grown));
    // The stream has moved the data to a new handle, so the holder's original handle is stale.
    ASSERT_NE(made, grown);
    // getSize follows the stream to the current block: 10 + 1,048,576 = 1,048,586.
    EXPECT_EQ(kBytes.size() + more.size(), memory.getSize());

    // Same size as the first block, so the heap tends to hand out its old
    // place: freeing the stale handle would free this block instead.
    const HGLOBAL bystander = GlobalAlloc(GMEM_FIXED, kBytes.size());
    ASSERT_NE(nullptr, bystander);
    // destroy must free the grown block and leave the bystander, which may sit at the old handle,
    // untouched with its ten bytes.
    memory.destroy();
    EXPECT_TRUE(blockFreed(grown, nullptr));
    EXPECT_EQ(kBytes.size(), GlobalSize(bystander));
    GlobalFree(bystander);
}

class SkinImages : public ::testing::Test {
protected:
    // An assertion in SetUp stops each test when GDI+ could not be started by the session member.
    void SetUp() override { ASSERT_TRUE(gdiplus_.started()); }
    GdiplusSession gdiplus_;
};

TEST_F(SkinImages, DecodeImageGivesTheImageOrZero)
{
    // A 5 × 3 opaque image whose bottom-right pixel (4, 2) is transparent, so both colour and
    // alpha survive decoding.
    Pixels pixels(5, 3, opaque(RGB(10, 20, 30)));
    pixels.set(4, 2, kTransparent);
    const std::vector<unsigned char> png = encodePng(pixels);
    ASSERT_FALSE(png.empty());

    const skin::ImageHandle image = skin::decodeImage(span(png));
    ASSERT_NE(nullptr, image);
    Gdiplus::REAL width = 0;
    Gdiplus::REAL height = 0;
    gp::GdipGetImageDimension(image, &width, &height);
    EXPECT_EQ(5, width);
    EXPECT_EQ(3, height);
    // The pixels stay readable after more memory has come and gone.
    for (int i = 0; i < 50; ++i) GlobalFree(GlobalAlloc(GMEM_FIXED, png.size()));
    Gdiplus::ARGB argb = 0;
    gp::GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(image), 0, 0, &argb);
    EXPECT_EQ(opaque(RGB(10, 20, 30)), argb);
    gp::GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(image), 4, 2, &argb);
    // Only the alpha byte is checked for the transparent pixel.
    EXPECT_EQ(0u, argb >> 24);

    // Non-image bytes, an empty span and a PNG cut to its first 20 bytes all give a null handle.
    EXPECT_EQ(nullptr, skin::decodeImage(span(kBytes)));
    EXPECT_EQ(nullptr, skin::decodeImage(ByteSpan{}));
    const std::vector<unsigned char> truncated(png.begin(), png.begin() + 20);
    EXPECT_EQ(nullptr, skin::decodeImage(span(truncated)));
}

TEST_F(SkinImages, DecodeImageWorksWithoutAFrameDimensionToo)
{
    // Decoding must still produce an image with the frame dimension cleared.
    skin::setTimeFrameDimension(nullptr);
    EXPECT_NE(nullptr, pngImage(Pixels(2, 2, opaque(RGB(1, 1, 1)))));
}

class SkinStateImages : public SkinImages {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the GDI+ check precedes window creation; the button is 88 ×
        // 32 at (20, 30) on a blue backdrop.
        SkinImages::SetUp();
        parent_ = std::make_unique<ScopedWindow>(createBackdrop(RGB(0, 0, 200)));
        control_.bindButton(createPushButton(parent_->get(), 20, 30, 88, 32));
    }
    // Image handles are read back as raw INT_PTR property values, 0 where no image is stored.
    INT_PTR prop(const char* name) const { return control_.getProperty(name); }

    std::unique_ptr<ScopedWindow> parent_;
    skin::PngControl control_;
};

TEST_F(SkinStateImages, LoadStateImagesStoresTheGivenOnesOnly)
{
    const skin::ImageHandle disabled = pngImage(Pixels(2, 2, opaque(RGB(9, 9, 9))));
    // The disabled image is set first, so the later three-array load must not touch it.
    control_.setStateImages({}, {}, {}, disabled);

    const std::vector<unsigned char> normal = encodePng(Pixels(3, 3, opaque(RGB(1, 0, 0))));
    const std::vector<unsigned char> over = encodePng(Pixels(3, 3, opaque(RGB(2, 0, 0))));
    const std::vector<unsigned char> down = encodePng(Pixels(3, 3, opaque(RGB(3, 0, 0))));
    control_.loadStateImages(span(normal), span(over), span(down));

    EXPECT_NE(0, prop(skin::kPropNormalImage));
    EXPECT_NE(0, prop(skin::kPropOverImage));
    EXPECT_NE(0, prop(skin::kPropDownImage));
    EXPECT_EQ(reinterpret_cast<INT_PTR>(disabled), prop(skin::kPropDisableImage));
    Gdiplus::ARGB argb = 0;
    // The over image's pixel is red 2, proving each array went to its own state and not to
    // another.
    gp::GdipBitmapGetPixel(reinterpret_cast<Gdiplus::GpBitmap*>(prop(skin::kPropOverImage)), 1, 1,
                           &argb);
    EXPECT_EQ(opaque(RGB(2, 0, 0)), argb);
}

TEST_F(SkinStateImages, AnUndecodableArrayStoresZeroOverAnEarlierImage)
{
    const std::vector<unsigned char> over = encodePng(Pixels(3, 3, opaque(RGB(2, 0, 0))));
    control_.loadStateImages({}, span(over));
    const auto earlier = reinterpret_cast<skin::ImageHandle>(prop(skin::kPropOverImage));
    ASSERT_NE(nullptr, earlier);

    // Ten non-image bytes replace the earlier over image with 0 rather than leaving it in place.
    control_.loadStateImages({}, span(kBytes));
    EXPECT_EQ(0, prop(skin::kPropOverImage));
    // The replaced image is not disposed.
    Gdiplus::REAL width = 0;
    Gdiplus::REAL height = 0;
    EXPECT_EQ(Gdiplus::Ok, gp::GdipGetImageDimension(earlier, &width, &height));
    EXPECT_EQ(3, width);
}

TEST_F(SkinStateImages, SetStateImagesStoresAGivenZero)
{
    const skin::ImageHandle a = pngImage(Pixels(2, 2, opaque(RGB(1, 1, 1))));
    const skin::ImageHandle b = pngImage(Pixels(2, 2, opaque(RGB(2, 2, 2))));
    control_.setStateImages(a, b, b, b);
    // An omitted argument ({}) leaves a state as it was, while an explicit nullptr clears it,
    // giving a, b, 0, b.
    control_.setStateImages({}, {}, nullptr);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(a), prop(skin::kPropNormalImage));
    EXPECT_EQ(reinterpret_cast<INT_PTR>(b), prop(skin::kPropOverImage));
    EXPECT_EQ(0, prop(skin::kPropDownImage));
    EXPECT_EQ(reinterpret_cast<INT_PTR>(b), prop(skin::kPropDisableImage));
}

// Image bytes on a page of their own that cannot be read: the first read of
// them, by anyone, is noted and the page made readable, so the reader goes
// on as if nothing had happened. One watch at a time.
class WatchedBytes : NonCopyable {
public:
    explicit WatchedBytes(const std::vector<unsigned char>& bytes) : size_(bytes.size())
    {
        // VirtualAlloc gives whole pages, so the bytes start a region of their own that can be
        // protected without affecting other memory.
        page_ = static_cast<unsigned char*>(
            VirtualAlloc(nullptr, size_, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (!page_) return;
        std::memcpy(page_, bytes.data(), size_);
        DWORD previous = 0;
        // With no access allowed, the first read of any byte raises an access violation.
        VirtualProtect(page_, size_, PAGE_NOACCESS, &previous);
        // The instance is published before the handler is installed, so the handler can find it as
        // soon as it runs.
        watched_ = this;
        // The first argument of 1 places the handler at the front of the vectored chain, ahead of
        // any other handler.
        handler_ = AddVectoredExceptionHandler(1, noteRead);
    }
    ~WatchedBytes()
    {
        // The handler is removed before the page is released, so no fault is ever matched against
        // freed memory.
        if (handler_) RemoveVectoredExceptionHandler(handler_);
        watched_ = nullptr;
        if (page_) VirtualFree(page_, 0, MEM_RELEASE);
    }

    // A watch is usable only when both the page and the handler were set up; otherwise read()
    // would prove nothing.
    bool ready() const { return page_ && handler_; }
    ByteSpan span() const { return ByteSpan{page_, size_}; }
    bool read() const { return read_; }

private:
    // Claims only access violations whose faulting address (ExceptionInformation[1]) lies in
    // [page_, page_ + size_); every other exception passes on to the next handler.
    static LONG CALLBACK noteRead(EXCEPTION_POINTERS* info)
    {
        const EXCEPTION_RECORD* record = info->ExceptionRecord;
        WatchedBytes* self = watched_;
        if (!self || record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION ||
            record->NumberParameters < 2) {
            return EXCEPTION_CONTINUE_SEARCH;
        }
        const auto* address = reinterpret_cast<const unsigned char*>(record->ExceptionInformation[1]);
        if (address < self->page_ || address >= self->page_ + self->size_) {
            return EXCEPTION_CONTINUE_SEARCH;
        }
        self->read_ = true;
        DWORD previous = 0;
        // Making the page read-only lets the faulting read succeed on retry, and later reads no
        // longer fault, so only the first is noted.
        VirtualProtect(self->page_, self->size_, PAGE_READONLY, &previous);
        // Execution resumes at the faulting instruction, which now reads normally.
        return EXCEPTION_CONTINUE_EXECUTION;
    }

    // A static pointer is the only way the handler function can reach an instance, which is why
    // only one watch can be active at a time.
    static WatchedBytes* watched_;
    unsigned char* page_ = nullptr;
    size_t size_;
    void* handler_ = nullptr;
    bool read_ = false;
};

WatchedBytes* WatchedBytes::watched_ = nullptr;

// An image decoded for no window would be lost for good (images are never
// disposed), so an unbound object must not even read the bytes.
TEST_F(SkinStateImages, WithoutABoundControlNothingIsStored)
{
    skin::PngControl unbound;
    const WatchedBytes png(encodePng(Pixels(3, 3, opaque(RGB(2, 0, 0)))));
    ASSERT_TRUE(png.ready());
    // All four state arrays point at the watched bytes, so any attempt to decode them would trip
    // the watch.
    unbound.loadStateImages(png.span(), png.span(), png.span(), png.span());
    unbound.setStateImages(pngImage(Pixels(2, 2, opaque(RGB(1, 1, 1)))));
    EXPECT_FALSE(png.read());
    EXPECT_EQ(nullptr, unbound.hwnd);
    // prop reads the bound control_, which must still have no normal image after the unbound
    // calls.
    EXPECT_EQ(0, prop(skin::kPropNormalImage));

    // The watch does see a decoding: the same bytes for the bound control.
    control_.loadStateImages(png.span());
    EXPECT_TRUE(png.read());
    EXPECT_NE(0, prop(skin::kPropNormalImage));
}

}  // namespace
