/*
 * Makes, compares, writes and reads prints of bytes, each tagged with its kind so that prints of
 * different kinds never match. PrintMaker feeds bytes to the hasher of its kind, and finish() sets
 * the kind only once hashing succeeds, so a failed SHA-256 gives an unknown print. printOf and its
 * two wrappers run one maker over a single buffer. Each SHA-256 add also adds its size to a
 * counter shared by all threads.
 */
#include "record/print.h"

#include <windows.h>

#include <cstring>

namespace record {

namespace {

// Changed and read only through interlocked calls, so counts from readers running side by side are
// not lost.
volatile LONG64 g_bytesHashed = 0;

std::size_t sizeOf(PrintKind kind)
{
    switch (kind) {
    case PrintKind::None:      return 0;
    case PrintKind::Legacy128: return LegacyHasher::kSize;
    case PrintKind::Sha256:    return win::Sha256::kSize;
    }
    return 0;
}

int hexValue(char c)
{
    // Only lower-case digits count, as text() writes them: "AB" gives -1, and parse refuses it.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::size_t Print::size() const { return sizeOf(kind); }

bool Print::operator==(const Print& other) const
{
    // Checking known() on this side suffices: when the kinds match, the other is known too, so two
    // unknown prints are never equal.
    return known() && kind == other.kind && std::memcmp(bytes, other.bytes, size()) == 0;
}

std::string Print::text() const
{
    if (!known()) return "-";
    static const char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(2 * size());
    for (std::size_t i = 0; i < size(); ++i) {
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

bool Print::parse(const std::string& text, Print* out)
{
    *out = Print();
    if (text == "-") return true;
    PrintKind kind;
    // The length alone picks the kind: 32 digits for legacy, 64 for SHA-256; any other length
    // fails.
    if (text.size() == 2 * LegacyHasher::kSize) kind = PrintKind::Legacy128;
    else if (text.size() == 2 * win::Sha256::kSize) kind = PrintKind::Sha256;
    else return false;
    Print print;
    print.kind = kind;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hexValue(text[i]), low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) return false;
        print.bytes[i / 2] = static_cast<unsigned char>(high << 4 | low);
    }
    *out = print;
    return true;
}

PrintMaker::PrintMaker(PrintKind kind) : kind_(kind)
{
    // sha_ exists only for the Sha256 kind, and only that kind's branches touch it.
    if (kind_ == PrintKind::Sha256) sha_.emplace();
}

void PrintMaker::add(const void* bytes, std::size_t size)
{
    if (kind_ == PrintKind::Sha256) {
        sha_->add(bytes, size);
        InterlockedAdd64(&g_bytesHashed, static_cast<LONG64>(size));
    }
    else if (kind_ == PrintKind::Legacy128) legacy_.add(static_cast<const unsigned char*>(bytes), size);
}

Print PrintMaker::finish()
{
    Print print;
    switch (kind_) {
    case PrintKind::None: return print;
    case PrintKind::Legacy128: {
        unsigned char out[LegacyHasher::kSize];
        legacy_.finish(out);
        std::memcpy(print.bytes, out, sizeof out);
        break;
    }
    case PrintKind::Sha256: {
        unsigned char out[win::Sha256::kSize];
        // Returns before the kind is set, so the print stays unknown.
        if (!sha_->finish(out)) return print;
        std::memcpy(print.bytes, out, sizeof out);
        break;
    }
    }
    print.kind = kind_;
    return print;
}

Print printOf(PrintKind kind, const void* bytes, std::size_t size)
{
    PrintMaker maker(kind);
    maker.add(bytes, size);
    return maker.finish();
}

Print sha256PrintOf(const void* bytes, std::size_t size) { return printOf(PrintKind::Sha256, bytes, size); }

Print legacyPrintOf(const void* bytes, std::size_t size) { return printOf(PrintKind::Legacy128, bytes, size); }

// Swapping 0 for 0 changes nothing but reads the 64-bit count in one atomic step.
std::uint64_t bytesHashed() { return static_cast<std::uint64_t>(InterlockedCompareExchange64(&g_bytesHashed, 0, 0)); }

}  // namespace record
