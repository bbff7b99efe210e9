// Prints of bytes: what the record keeps of every file a load wrote
// (and of its own text) instead of a copy. New prints are SHA-256; records
// written before carry a 128-bit print of this program's own (see
// legacy_print.h), so a print knows its kind, and a file is judged against
// a recorded print by computing that same kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/non_copyable.h"
#include "common/sha256.h"
#include "record/legacy_print.h"

namespace record {

enum class PrintKind { None, Legacy128, Sha256 };

// A print and its kind; kind None is "unknown", equal to nothing.
struct Print {
    PrintKind kind = PrintKind::None;
    unsigned char bytes[win::Sha256::kSize] = {};  // the first size() of them

    bool known() const { return kind != PrintKind::None; }
    std::size_t size() const;

    // Two known prints of one kind and the same bytes. A legacy print never
    // equals a SHA-256 one, even of the same file: compute the kind of the
    // print you compare with.
    bool operator==(const Print& other) const;
    bool operator!=(const Print& other) const { return !(*this == other); }

    // "-" for none, 32 hex digits for a legacy print, 64 for SHA-256;
    // parse takes any of them (lower case, as text() writes).
    std::string text() const;
    static bool parse(const std::string& text, Print* out);
};

// A print of the chosen kind over bytes given in parts.
class PrintMaker : NonCopyable {
public:
    explicit PrintMaker(PrintKind kind);
    void add(const void* bytes, std::size_t size);
    // The print; none when the kind is None or the system could not hash.
    Print finish();

private:
    PrintKind kind_;
    std::optional<win::Sha256> sha_;
    LegacyHasher legacy_;
};

// The SHA-256 print of bytes in memory; none if the system cannot hash.
Print sha256PrintOf(const void* bytes, std::size_t size);

// The legacy print of bytes in memory, for checking older records only.
Print legacyPrintOf(const void* bytes, std::size_t size);

// The print of `kind` of bytes in memory.
Print printOf(PrintKind kind, const void* bytes, std::size_t size);

// How many bytes went into SHA-256 prints so far, from every thread; for
// the bench.
std::uint64_t bytesHashed();

}  // namespace record
