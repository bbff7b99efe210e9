// Builds .zip archives byte by byte for the archive tests, so that no
// binary fixture is shipped and any field can be set wrong on purpose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct ZipItem {
    std::string name;       // the name's bytes exactly as stored
    std::string data;       // what the entry unpacks to
    bool deflate = false;   // method 8 through zlib, else stored
    bool utf8 = false;      // flag bit 11
    std::uint16_t flags = 0;  // further flag bits (bit 0: encrypted)
    // What the headers say instead of the truth. A size above 32 bits is
    // written through the ZIP64 extra field.
    std::optional<std::uint16_t> method;
    std::optional<std::uint32_t> crc;
    std::optional<std::uint64_t> size;
    // The stored bytes as given, instead of `data` packed here (with crc
    // and size set to match): for many entries of one costly stream.
    std::optional<std::string> packed;
    bool zip64 = false;     // sizes and offset through the ZIP64 extra field even when small
    std::string extra;      // further extra fields, in both headers
    std::uint16_t madeBy = 20;  // MS-DOS, version 2.0
    std::uint32_t externalAttributes = 0;
};

// An entry with its true headers: the name's bytes, what it unpacks to,
// deflated or stored, flag bit 11 or not.
ZipItem zipItem(const std::string& name, const std::string& data = "x", bool deflate = false, bool utf8 = false);

// How the archive around the entries is laid out.
struct ZipLayout {
    bool zip64End = false;  // ZIP64 end record and locator; the classic record says "see ZIP64"
    std::string comment;    // the archive comment after the end record
};

// A whole archive: local records in order (with a data descriptor after
// the bytes when flag bit 3 is set), the central directory, the end record.
std::string zipArchive(const std::vector<ZipItem>& items, const ZipLayout& layout = ZipLayout());

// Raw deflate (no zlib header), as method 8 stores it.
std::string deflateRaw(const std::string& data);

// An Info-ZIP Unicode Path extra field giving `utf8Name` for `storedName`.
std::string unicodePathField(const std::string& storedName, const std::string& utf8Name);

// Bytes that deflate hardly shrinks (a fixed pseudo-random sequence).
std::string noise(std::size_t size, unsigned seed);

}  // namespace testing_support
