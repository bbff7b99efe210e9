#include "archive/zip_format.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace archive {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;

constexpr std::size_t kEndSize = 22;
constexpr std::size_t kEnd64LocatorSize = 20;
constexpr std::size_t kEnd64Size = 56;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kMaxComment = 0xFFFF;
// Enough for a local header and a long name.
constexpr std::size_t kHeaderWindow = 1024;

constexpr std::uint16_t kZip64Field = 0x0001;
constexpr std::uint16_t kUnicodePathField = 0x7075;

// Little-endian fields, read from bytes the caller has checked the length of.
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const unsigned char* p) { return u16(p) | (static_cast<std::uint32_t>(u16(p + 2)) << 16); }
std::uint64_t u64(const unsigned char* p) { return u32(p) | (static_cast<std::uint64_t>(u32(p + 4)) << 32); }

bool fail(ZipFault* fault, ZipFault why)
{
    *fault = why;
    return false;
}

// Fills the 32-bit fields that say "see ZIP64" from the ZIP64 extra field,
// in the order the format lists them, and takes a Unicode Path field that
// belongs to this very name. False when a field runs past the extra bytes
// or a needed ZIP64 value is missing.
bool readExtraFields(const std::string& extra, bool wideSize, bool wideCompressed, bool wideOffset,
                     ZipEntry* entry)
{
    const auto* p = reinterpret_cast<const unsigned char*>(extra.data());
    std::size_t at = 0;
    bool zip64Seen = false;
    while (at + 4 <= extra.size()) {
        const std::uint16_t id = u16(p + at);
        const std::size_t length = u16(p + at + 2);
        at += 4;
        if (at + length > extra.size()) return false;
        const unsigned char* field = p + at;
        if (id == kZip64Field && !zip64Seen) {
            zip64Seen = true;
            std::size_t used = 0;
            auto take = [&](std::uint64_t* value) {
                if (used + 8 > length) return false;
                *value = u64(field + used);
                used += 8;
                return true;
            };
            if (wideSize && !take(&entry->size)) return false;
            if (wideCompressed && !take(&entry->compressedSize)) return false;
            if (wideOffset && !take(&entry->localOffset)) return false;
        } else if (id == kUnicodePathField && length >= 5 && field[0] == 1) {
            const uLong nameCrc = crc32(0L, reinterpret_cast<const Bytef*>(entry->rawName.data()),
                                        static_cast<uInt>(entry->rawName.size()));
            if (u32(field + 1) == nameCrc)
                entry->unicodePath.assign(reinterpret_cast<const char*>(field + 5), length - 5);
        }
        at += length;
    }
    if ((wideSize || wideCompressed || wideOffset) && !zip64Seen) return false;
    return true;
}

}  // namespace

// Host 0 is MS-DOS (FAT), 10 and 11 are NTFS and VFAT: their low byte of
// the external attributes is the DOS attribute byte. A folder declares no
// bytes; what its writer packed all the same must unpack to nothing, which
// the unpack checks.
bool ZipEntry::markedFolder() const
{
    const unsigned host = madeBy >> 8;
    return (host == 0 || host == 10 || host == 11) && (externalAttributes & FILE_ATTRIBUTE_DIRECTORY) && size == 0;
}

// Host 3 is Unix and 19 macOS: the high 16 bits of the external attributes
// are the file's mode, whose type field (S_IFMT) is S_IFLNK for a link.
bool ZipEntry::isLink() const
{
    constexpr std::uint32_t kTypeMask = 0170000, kLink = 0120000;
    const unsigned host = madeBy >> 8;
    return (host == 3 || host == 19) && ((externalAttributes >> 16) & kTypeMask) == kLink;
}

// --- ZipFile ---

bool ZipFile::open(const std::string& path, ZipFault* fault, DWORD* error)
{
    *fault = ZipFault::None;
    *error = 0;
    file_.reset(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file_.valid()) {
        *error = GetLastError();
        return fail(fault, ZipFault::Unreadable);
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file_.get(), &size)) {
        *error = GetLastError();
        return fail(fault, ZipFault::Unreadable);
    }
    fileSize_ = static_cast<std::uint64_t>(size.QuadPart);
    windowSize_ = 0;
    if (!findEnd(&directory_, fault)) {
        *error = error_;
        return false;
    }
    rewind();
    return true;
}

// The end record is the last thing in the file, followed only by its own
// comment. It is looked for from the end backwards, and only a record
// whose comment length reaches exactly to the end counts, so a signature
// inside the comment or inside entry bytes is not taken for it.
bool ZipFile::findEnd(Directory* directory, ZipFault* fault)
{
    if (fileSize_ < kEndSize) return fail(fault, ZipFault::NotZip);
    const std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize_, kEndSize + kMaxComment));
    std::vector<unsigned char> tail(tailSize);
    const std::uint64_t tailStart = fileSize_ - tailSize;
    if (!readAt(tailStart, tail.data(), tailSize, fault)) return false;

    std::size_t found = tailSize;
    for (std::size_t i = tailSize - kEndSize + 1; i-- > 0;) {
        if (u32(&tail[i]) == kEndSignature && i + kEndSize + u16(&tail[i + 20]) == tailSize) {
            found = i;
            break;
        }
    }
    if (found == tailSize) return fail(fault, ZipFault::NotZip);
    const unsigned char* end = &tail[found];
    const std::uint64_t endOffset = tailStart + found;

    std::uint32_t disk = u16(end + 4);
    std::uint32_t directoryDisk = u16(end + 6);
    std::uint64_t entriesHere = u16(end + 8);
    std::uint64_t entries = u16(end + 10);
    std::uint64_t directorySize = u32(end + 12);
    std::uint64_t directoryOffset = u32(end + 16);
    std::uint64_t directoryEnd = endOffset;

    const bool zip64 = entriesHere == 0xFFFF || entries == 0xFFFF || directorySize == 0xFFFFFFFF ||
                       directoryOffset == 0xFFFFFFFF;
    if (zip64) {
        if (endOffset < kEnd64LocatorSize) return fail(fault, ZipFault::Damaged);
        unsigned char locator[kEnd64LocatorSize];
        if (!readAt(endOffset - kEnd64LocatorSize, locator, sizeof(locator), fault)) return false;
        if (u32(locator) != kEnd64LocatorSignature) return fail(fault, ZipFault::Damaged);
        if (u32(locator + 4) != 0 || u32(locator + 16) > 1) return fail(fault, ZipFault::MultiDisk);
        const std::uint64_t end64Offset = u64(locator + 8);
        if (end64Offset > endOffset - kEnd64LocatorSize || endOffset - kEnd64LocatorSize - end64Offset < kEnd64Size)
            return fail(fault, ZipFault::Damaged);
        unsigned char end64[kEnd64Size];
        if (!readAt(end64Offset, end64, sizeof(end64), fault)) return false;
        if (u32(end64) != kEnd64Signature) return fail(fault, ZipFault::Damaged);
        disk = u32(end64 + 16);
        directoryDisk = u32(end64 + 20);
        entriesHere = u64(end64 + 24);
        entries = u64(end64 + 32);
        directorySize = u64(end64 + 40);
        directoryOffset = u64(end64 + 48);
        directoryEnd = end64Offset;
    }
    if (disk != 0 || directoryDisk != 0 || entriesHere != entries) return fail(fault, ZipFault::MultiDisk);
    // The directory must end exactly where the end record starts: anything
    // else is a cut or spliced file (or data put in front of the archive,
    // which a map download has no reason to carry).
    if (directoryOffset > directoryEnd || directoryEnd - directoryOffset != directorySize)
        return fail(fault, ZipFault::Damaged);
    if (entries > directorySize / kCentralSize) return fail(fault, ZipFault::Damaged);
    *directory = Directory{directoryOffset, directoryEnd, entries};
    return true;
}

void ZipFile::rewind()
{
    cursor_ = directory_.offset;
    entriesRead_ = 0;
}

bool ZipFile::next(ZipEntry* entry, ZipFault* fault)
{
    *fault = ZipFault::None;
    if (entriesRead_ == directory_.entries) {
        if (cursor_ != directory_.end) return fail(fault, ZipFault::Damaged);
        return false;
    }
    unsigned char header[kCentralSize];
    if (directory_.end - cursor_ < kCentralSize) return fail(fault, ZipFault::Damaged);
    if (!readAt(cursor_, header, sizeof(header), fault)) return false;
    if (u32(header) != kCentralSignature) return fail(fault, ZipFault::Damaged);

    *entry = ZipEntry();
    entry->madeBy = u16(header + 4);
    entry->flags = u16(header + 8);
    entry->method = u16(header + 10);
    entry->dosTime = u16(header + 12);
    entry->dosDate = u16(header + 14);
    entry->crc = u32(header + 16);
    entry->compressedSize = u32(header + 20);
    entry->size = u32(header + 24);
    const std::size_t nameLength = u16(header + 28);
    const std::size_t extraLength = u16(header + 30);
    const std::size_t commentLength = u16(header + 32);
    const std::uint16_t startDisk = u16(header + 34);
    entry->externalAttributes = u32(header + 38);
    entry->localOffset = u32(header + 42);

    const std::uint64_t recordSize = kCentralSize + nameLength + extraLength + commentLength;
    if (directory_.end - cursor_ < recordSize) return fail(fault, ZipFault::Damaged);
    entry->rawName.resize(nameLength);
    std::string extra(extraLength, '\0');
    if (nameLength && !readAt(cursor_ + kCentralSize, &entry->rawName[0], nameLength, fault)) return false;
    if (extraLength && !readAt(cursor_ + kCentralSize + nameLength, &extra[0], extraLength, fault)) return false;

    if (!readExtraFields(extra, entry->size == 0xFFFFFFFF, entry->compressedSize == 0xFFFFFFFF,
                         entry->localOffset == 0xFFFFFFFF, entry))
        return fail(fault, ZipFault::Damaged);
    if (startDisk != 0 && startDisk != 0xFFFF) return fail(fault, ZipFault::MultiDisk);

    cursor_ += recordSize;
    ++entriesRead_;
    return true;
}

bool ZipFile::dataStart(const ZipEntry& entry, std::uint64_t* offset, ZipFault* fault)
{
    *fault = ZipFault::None;
    if (entry.localOffset > directory_.offset || directory_.offset - entry.localOffset < kLocalSize)
        return fail(fault, ZipFault::Damaged);
    unsigned char header[kLocalSize];
    if (!readAt(entry.localOffset, header, sizeof(header), fault)) return false;
    if (u32(header) != kLocalSignature) return fail(fault, ZipFault::Damaged);
    const std::uint16_t flags = u16(header + 6);
    const std::uint16_t method = u16(header + 8);
    const std::size_t nameLength = u16(header + 26);
    const std::size_t extraLength = u16(header + 28);
    // An archive whose two descriptions of an entry differ is read
    // differently by different tools; better refused than guessed.
    if (method != entry.method || (flags & 0x0041) != (entry.flags & 0x0041) || nameLength != entry.rawName.size())
        return fail(fault, ZipFault::Damaged);
    const std::uint64_t start = entry.localOffset + kLocalSize + nameLength + extraLength;
    if (start > directory_.offset || directory_.offset - start < entry.compressedSize)
        return fail(fault, ZipFault::Damaged);
    if (nameLength) {
        std::string name(nameLength, '\0');
        if (!readAt(entry.localOffset + kLocalSize, &name[0], nameLength, fault)) return false;
        if (name != entry.rawName) return fail(fault, ZipFault::Damaged);
    }
    *offset = start;
    return true;
}

bool ZipFile::fill(std::uint64_t offset, std::size_t size, ZipFault* fault)
{
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file_.get(), to, nullptr, FILE_BEGIN)) {
        error_ = GetLastError();
        return fail(fault, ZipFault::Unreadable);
    }
    DWORD got = 0;
    if (!ReadFile(file_.get(), window_.get(), static_cast<DWORD>(size), &got, nullptr)) {
        error_ = GetLastError();
        return fail(fault, ZipFault::Unreadable);
    }
    windowOffset_ = offset;
    windowSize_ = got;
    return true;
}

bool ZipFile::readAt(std::uint64_t offset, void* buffer, std::size_t size, ZipFault* fault)
{
    if (offset > fileSize_ || fileSize_ - offset < size) return fail(fault, ZipFault::Damaged);
    auto* out = static_cast<unsigned char*>(buffer);
    // Large reads (an entry's bytes) go straight to the caller's buffer.
    if (size > kWindow / 4) {
        LARGE_INTEGER to;
        to.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(file_.get(), to, nullptr, FILE_BEGIN)) {
            error_ = GetLastError();
            return fail(fault, ZipFault::Unreadable);
        }
        while (size > 0) {
            DWORD got = 0;
            const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 20));
            if (!ReadFile(file_.get(), out, ask, &got, nullptr)) {
                error_ = GetLastError();
                return fail(fault, ZipFault::Unreadable);
            }
            // The file shrank since its size was taken (a download still
            // being written, say).
            if (got == 0) return fail(fault, ZipFault::Damaged);
            out += got;
            size -= got;
        }
        return true;
    }
    if (offset < windowOffset_ || offset + size > windowOffset_ + windowSize_) {
        // The directory is read front to back, so a whole window of it pays
        // off; a local header stands alone between entry bytes, and a full
        // window there would read every archive about twice.
        const std::size_t ahead = offset >= directory_.offset ? kWindow : std::max<std::size_t>(size, kHeaderWindow);
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(ahead, fileSize_ - offset));
        if (!fill(offset, want, fault)) return false;
        if (windowSize_ < size) return fail(fault, ZipFault::Damaged);
    }
    std::memcpy(out, window_.get() + (offset - windowOffset_), size);
    return true;
}

// --- EntryReader ---

// zlib's raw-deflate state, ended with its stream.
class EntryReader::Inflater : NonCopyable {
public:
    Inflater() { ready_ = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~Inflater() { if (ready_) inflateEnd(&stream); }
    bool ready() const { return ready_; }

    z_stream stream{};

private:
    bool ready_ = false;
};

EntryReader::EntryReader(ZipFile& zip, const ZipEntry& entry, std::uint64_t dataOffset, unsigned char* input,
                         std::size_t inputSize)
    : zip_(zip),
      entry_(entry),
      nextOffset_(dataOffset),
      compressedLeft_(entry.compressedSize),
      crc_(crc32(0L, Z_NULL, 0)),
      input_(input),
      inputSize_(inputSize)
{
    if (entry.method == kDeflated) inflater_.reset(new Inflater);
}

EntryReader::~EntryReader() = default;

bool EntryReader::read(unsigned char* out, std::size_t capacity, std::size_t* produced, ZipFault* fault)
{
    *produced = 0;
    *fault = ZipFault::None;
    if (failed_) return fail(fault, ZipFault::Damaged);
    if (entry_.encrypted()) return fail(fault, ZipFault::Encrypted);
    bool ok;
    if (entry_.method == kStored) ok = readStored(out, capacity, produced, fault);
    else if (entry_.method == kDeflated) ok = readDeflated(out, capacity, produced, fault);
    else ok = fail(fault, ZipFault::Method);
    if (!ok) failed_ = true;
    return ok;
}

bool EntryReader::readStored(unsigned char* out, std::size_t capacity, std::size_t* produced, ZipFault* fault)
{
    if (entry_.compressedSize != entry_.size) return fail(fault, ZipFault::Damaged);
    if (compressedLeft_ == 0) return finish(fault);
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, compressedLeft_));
    if (!zip_.readAt(nextOffset_, out, n, fault)) return false;
    nextOffset_ += n;
    compressedLeft_ -= n;
    *produced = n;
    return account(out, n, fault);
}

bool EntryReader::readDeflated(unsigned char* out, std::size_t capacity, std::size_t* produced, ZipFault* fault)
{
    if (!inflater_->ready()) return fail(fault, ZipFault::Damaged);
    z_stream& z = inflater_->stream;
    // One byte more than the declared rest is room enough to notice a
    // stream that runs over, and never more than that is unpacked.
    const std::uint64_t room = entry_.size - std::min(entry_.size, produced_) + 1;
    capacity = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, room));
    for (;;) {
        if (ended_) return finish(fault);
        if (z.avail_in == 0 && compressedLeft_ > 0) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(inputSize_, compressedLeft_));
            if (!zip_.readAt(nextOffset_, input_, n, fault)) return false;
            nextOffset_ += n;
            compressedLeft_ -= n;
            z.next_in = input_;
            z.avail_in = static_cast<uInt>(n);
        }
        const uInt inBefore = z.avail_in;
        z.next_out = out;
        z.avail_out = static_cast<uInt>(capacity);
        const int status = inflate(&z, Z_NO_FLUSH);
        const std::size_t n = capacity - z.avail_out;
        if (status == Z_STREAM_END) ended_ = true;
        else if (status != Z_OK && status != Z_BUF_ERROR) return fail(fault, ZipFault::Damaged);
        if (n > 0) {
            *produced = n;
            return account(out, n, fault);
        }
        // No output and no input taken: the stream stops short of its end.
        if (!ended_ && z.avail_in == inBefore && (compressedLeft_ == 0 || z.avail_in > 0))
            return fail(fault, ZipFault::Damaged);
    }
}

bool EntryReader::account(const unsigned char* out, std::size_t produced, ZipFault* fault)
{
    produced_ += produced;
    if (produced_ > entry_.size) return fail(fault, ZipFault::Overflow);
    crc_ = static_cast<std::uint32_t>(crc32(crc_, out, static_cast<uInt>(produced)));
    return true;
}

// Called once the bytes have run out: they must be exactly the declared
// bytes, with nothing of the compressed data left over.
bool EntryReader::finish(ZipFault* fault)
{
    if (produced_ != entry_.size) return fail(fault, ZipFault::Damaged);
    if (inflater_ && (compressedLeft_ > 0 || inflater_->stream.avail_in > 0)) return fail(fault, ZipFault::Damaged);
    if (crc_ != entry_.crc) return fail(fault, ZipFault::Crc);
    return true;
}

}  // namespace archive
