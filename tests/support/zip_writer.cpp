/*
 * Writes ZIP archives into a string. Each item becomes a local header, its packed bytes and an
 * optional data descriptor, and a matching central-directory record is built alongside; the end
 * records are added last. Every field is written little-endian by the put helpers, and zlib
 * provides raw deflate and CRC-32. Header values an item overrides are written as given, even when
 * they do not match the real bytes.
 */
#include "support/zip_writer.h"

#include <zlib.h>

namespace testing_support {

namespace {

// Low byte first, so 0x0102 is written as 02 01; bits above 16 are dropped.
void put16(std::string* out, std::uint32_t v)
{
    out->push_back(static_cast<char>(v & 0xFF));
    out->push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string* out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void put64(std::string* out, std::uint64_t v)
{
    put32(out, static_cast<std::uint32_t>(v));
    put32(out, static_cast<std::uint32_t>(v >> 32));
}

std::uint32_t crcOf(const std::string& data)
{
    // zlib's crc32 started from 0 gives the plain CRC-32 of the bytes, the value the ZIP headers
    // hold.
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// 2024-05-01 12:00:00 in MS-DOS form.
constexpr std::uint16_t kDosTime = 12 << 11;
// The time puts hour 12 in bits 11 to 15, with minutes and seconds zero. The date puts 44 years
// after 1980 in bits 9 to 15, month 5 in bits 5 to 8 and day 1 in bits 0 to 4.
constexpr std::uint16_t kDosDate = ((2024 - 1980) << 9) | (5 << 5) | 1;

}  // namespace

std::string deflateRaw(const std::string& data)
{
    z_stream z{};
    // Negative window bits give raw deflate, with no zlib header or trailer; level 9 and memory
    // level 9 ask for the smallest output.
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // deflateBound is the most this input can pack to, so one Z_FINISH call fits all of it; the
    // string is cut back to total_out afterwards.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string unicodePathField(const std::string& storedName, const std::string& utf8Name)
{
    std::string field;
    put16(&field, 0x7075);
    // The data length counts the version byte and the four CRC bytes before the name, so a 6-byte
    // name gives 11.
    put16(&field, static_cast<std::uint32_t>(5 + utf8Name.size()));
    field.push_back(1);
    // The CRC covers the name as stored in the header, so a reader can tell whether this field
    // still belongs to that name.
    put32(&field, crcOf(storedName));
    return field + utf8Name;
}

std::string noise(std::size_t size, unsigned seed)
{
    std::string out(size, '\0');
    // Each step is an xorshift on a 32-bit state and each byte takes the low 8 bits, so one seed
    // always yields the same bytes.
    std::uint32_t x = seed * 2654435761u + 1;
    for (char& c : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return out;
}

ZipItem zipItem(const std::string& name, const std::string& data, bool deflate, bool utf8)
{
    ZipItem item;
    item.name = name;
    item.data = data;
    item.deflate = deflate;
    item.utf8 = utf8;
    return item;
}

std::string zipArchive(const std::vector<ZipItem>& items, const ZipLayout& layout)
{
    std::string body, directory;
    for (const ZipItem& item : items) {
        const std::string packed = item.packed ? *item.packed : item.deflate ? deflateRaw(item.data) : item.data;
        const std::uint16_t method = item.method ? *item.method : (item.deflate ? 8 : 0);
        const std::uint16_t flags = static_cast<std::uint16_t>(item.flags | (item.utf8 ? 0x0800 : 0));
        // Flag bit 3 moves the CRC and sizes from the local header into a descriptor after the
        // bytes.
        const bool descriptor = (flags & 0x0008) != 0;
        const std::uint32_t crc = item.crc ? *item.crc : crcOf(item.data);
        const std::uint64_t size = item.size ? *item.size : item.data.size();
        const std::uint64_t offset = body.size();
        // 0xFFFFFFFF cannot be written as a plain 32-bit size, since that value is the marker that
        // sends readers to the ZIP64 field.
        const bool wide = item.zip64 || size >= 0xFFFFFFFFu;
        std::string extra = item.extra;
        if (wide) {
            std::string zip64;
            put16(&zip64, 0x0001);
            // 24 bytes of data are three 64-bit values (size, packed size, offset), placed ahead
            // of any extra fields the item brings.
            put16(&zip64, 24);
            put64(&zip64, size);
            put64(&zip64, packed.size());
            put64(&zip64, offset);
            extra = zip64 + extra;
        }
        // In ZIP64 form each 32-bit field holds 0xFFFFFFFF, so readers take the values from the
        // extra field.
        const std::uint32_t size32 = wide ? 0xFFFFFFFFu : static_cast<std::uint32_t>(size);
        const std::uint32_t packed32 = wide ? 0xFFFFFFFFu : static_cast<std::uint32_t>(packed.size());
        const std::uint32_t offset32 = wide ? 0xFFFFFFFFu : static_cast<std::uint32_t>(offset);

        put32(&body, 0x04034b50);
        put16(&body, wide ? 45 : 20);
        put16(&body, flags);
        put16(&body, method);
        put16(&body, kDosTime);
        put16(&body, kDosDate);
        // With a descriptor the local header knows nothing yet.
        put32(&body, descriptor ? 0 : crc);
        put32(&body, descriptor ? 0 : packed32);
        put32(&body, descriptor ? 0 : size32);
        put16(&body, static_cast<std::uint32_t>(item.name.size()));
        put16(&body, static_cast<std::uint32_t>(extra.size()));
        body += item.name + extra + packed;
        if (descriptor) {
            put32(&body, 0x08074b50);
            put32(&body, crc);
            put32(&body, static_cast<std::uint32_t>(packed.size()));
            put32(&body, static_cast<std::uint32_t>(size));
        }

        put32(&directory, 0x02014b50);
        put16(&directory, item.madeBy);
        put16(&directory, wide ? 45 : 20);
        put16(&directory, flags);
        put16(&directory, method);
        put16(&directory, kDosTime);
        put16(&directory, kDosDate);
        put32(&directory, crc);
        put32(&directory, packed32);
        put32(&directory, size32);
        put16(&directory, static_cast<std::uint32_t>(item.name.size()));
        put16(&directory, static_cast<std::uint32_t>(extra.size()));
        put16(&directory, 0);  // comment
        put16(&directory, 0);  // disk
        put16(&directory, 0);  // internal attributes
        put32(&directory, item.externalAttributes);
        put32(&directory, offset32);
        directory += item.name + extra;
    }
    std::string end;
    if (layout.zip64End) {
        // The ZIP64 end record starts right after the central directory; the locator below points
        // to this offset.
        const std::uint64_t end64At = body.size() + directory.size();
        put32(&end, 0x06064b50);
        put64(&end, 44);  // the record's size after this field
        put16(&end, 45);
        put16(&end, 45);
        put32(&end, 0);
        put32(&end, 0);
        // The entry counts, then the directory's size and offset; the offset equals the body's
        // length because the directory follows the body.
        put64(&end, items.size());
        put64(&end, items.size());
        put64(&end, directory.size());
        put64(&end, body.size());
        put32(&end, 0x07064b50);
        put32(&end, 0);
        put64(&end, end64At);
        put32(&end, 1);
    }
    // With the ZIP64 end, the classic record keeps only the all-ones markers for count, size and
    // offset.
    const std::uint32_t count = layout.zip64End ? 0xFFFF : static_cast<std::uint32_t>(items.size());
    put32(&end, 0x06054b50);
    put16(&end, 0);
    put16(&end, 0);
    put16(&end, count);
    put16(&end, count);
    put32(&end, layout.zip64End ? 0xFFFFFFFFu : static_cast<std::uint32_t>(directory.size()));
    put32(&end, layout.zip64End ? 0xFFFFFFFFu : static_cast<std::uint32_t>(body.size()));
    put16(&end, static_cast<std::uint32_t>(layout.comment.size()));
    return body + directory + end + layout.comment;
}

}  // namespace testing_support
