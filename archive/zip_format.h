// Reading a .zip archive from disk: its end record, its central directory
// one entry at a time, each entry's local header, and an entry's bytes
// (stored or deflated) with their size and CRC-32 held to what the
// directory declares.
//
// Nothing here keeps more than one entry in memory: the central directory
// is walked with a cursor, and an entry's bytes pass through the caller's
// fixed buffers. Nothing here writes to disk either; what a name means on
// Windows is entry_name.h's business.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "common/non_copyable.h"
#include "common/scoped_win.h"

namespace archive {

// What went wrong while reading, in the terms the user is told.
enum class ZipFault {
    None,
    Unreadable,   // the file cannot be opened or read (error: GetLastError)
    NotZip,       // no end record: not an archive, or cut short
    Damaged,      // records that contradict each other or the file's size
    MultiDisk,    // one part of a split archive
    Encrypted,    // an entry needs a password
    Method,       // an entry packed with a method other than stored or deflate
    Crc,          // an entry's bytes do not match its CRC-32
    Overflow,     // an entry inflates to more than it declares
};

// One entry as the central directory describes it. The sizes and the
// offset are already widened from the ZIP64 extra field where the 32-bit
// fields say so.
struct ZipEntry {
    std::string rawName;   // the name's bytes as stored
    std::string unicodePath;  // UTF-8 name from an Info-ZIP Unicode Path field that matches rawName, or empty
    std::uint16_t madeBy = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    std::uint32_t crc = 0;
    std::uint32_t externalAttributes = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localOffset = 0;

    bool utf8Name() const { return (flags & 0x0800) != 0; }
    // Bit 0 is traditional encryption, bit 6 strong encryption; method 99
    // is WinZip's AES, which sets bit 0 as well but is checked on its own
    // in case an archiver forgets.
    bool encrypted() const { return (flags & 0x0041) != 0 || method == 99; }
    // A folder entry's name ends in a separator (which only the decoded
    // name can tell, see entry_name.h); archivers on Windows sometimes mark
    // one with the DOS directory attribute alone.
    bool markedFolder() const;
    // A symbolic link, as Unix archivers store one: the file type in the
    // mode bits of the external attributes says so, and the entry's bytes
    // are the link's target.
    bool isLink() const;
};

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;

// The archive file, owned and open for reading for the object's lifetime.
// Reads go through a small fixed window so the central directory's many
// short records do not each cost a system call.
class ZipFile : NonCopyable {
public:
    ZipFile() = default;

    // Opens the file and finds the central directory. False with the fault
    // (and, for Unreadable, the Windows error).
    bool open(const std::string& path, ZipFault* fault, DWORD* error);

    std::uint64_t fileSize() const { return fileSize_; }
    std::uint64_t entryCount() const { return directory_.entries; }
    // Where the central directory starts: every entry's local record and
    // bytes lie before it.
    std::uint64_t directoryOffset() const { return directory_.offset; }

    // Walks the central directory: rewind(), then next() until it returns
    // false with *fault == None at the end.
    void rewind();
    bool next(ZipEntry* entry, ZipFault* fault);

    // Reads the entry's local header and gives where its bytes start. The
    // header must agree with the directory on name, method and encryption.
    bool dataStart(const ZipEntry& entry, std::uint64_t* offset, ZipFault* fault);

    // Reads exactly `size` bytes at `offset`. False (with the fault) when
    // they lie beyond the end or the read fails.
    bool readAt(std::uint64_t offset, void* buffer, std::size_t size, ZipFault* fault);

    DWORD lastError() const { return error_; }

private:
    // Where the central directory lies, as the end record tells.
    struct Directory {
        std::uint64_t offset;
        std::uint64_t end;  // where the end records start
        std::uint64_t entries;
    };

    bool fill(std::uint64_t offset, std::size_t size, ZipFault* fault);
    // Reads the end record (and its ZIP64 form) into *directory.
    bool findEnd(Directory* directory, ZipFault* fault);

    win::ScopedHandle file_;
    std::uint64_t fileSize_ = 0;
    Directory directory_{};
    std::uint64_t cursor_ = 0;
    std::uint64_t entriesRead_ = 0;
    DWORD error_ = 0;

    static constexpr std::size_t kWindow = 64 * 1024;
    std::unique_ptr<unsigned char[]> window_{new unsigned char[kWindow]};
    std::uint64_t windowOffset_ = 0;
    std::size_t windowSize_ = 0;
};

// An entry's bytes, unpacked chunk by chunk into the caller's buffer. The
// total is held to the declared size (never more: a lying size cannot fill
// the disk) and checked against the CRC-32 at the end. Borrows the archive,
// the entry and the input buffer, which must outlive it; owns its zlib
// state.
class EntryReader : NonCopyable {
public:
    // `input` is the caller's buffer for compressed bytes, reused for every
    // chunk.
    EntryReader(ZipFile& zip, const ZipEntry& entry, std::uint64_t dataOffset, unsigned char* input,
                std::size_t inputSize);
    ~EntryReader();

    // Unpacks up to `capacity` bytes into `out`. Sets *produced (0 at the
    // end). False with the fault when the bytes are damaged, longer than
    // declared or (at the end) fail the CRC check.
    bool read(unsigned char* out, std::size_t capacity, std::size_t* produced, ZipFault* fault);

private:
    bool readStored(unsigned char* out, std::size_t capacity, std::size_t* produced, ZipFault* fault);
    bool readDeflated(unsigned char* out, std::size_t capacity, std::size_t* produced, ZipFault* fault);
    bool account(const unsigned char* out, std::size_t produced, ZipFault* fault);
    bool finish(ZipFault* fault);

    ZipFile& zip_;
    const ZipEntry& entry_;
    std::uint64_t nextOffset_;
    std::uint64_t compressedLeft_;
    std::uint64_t produced_ = 0;
    std::uint32_t crc_;
    unsigned char* input_;
    std::size_t inputSize_;
    class Inflater;
    std::unique_ptr<Inflater> inflater_;  // only for deflated entries
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace archive
