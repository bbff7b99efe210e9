// Whether a map's name answers what a player typed to find it. Names and
// queries are GBK byte strings, read a character at a time (a lead byte
// 0x81-0xFE with its trail byte is one character, so a trail byte 0x5C or
// 0x7C is never taken for "\" or "|").
//
// A character of the query matches one of the name when the two are the
// same once Latin letters and digits are folded (capitals to small letters,
// full-width to half-width), or when the query's character is a Latin
// letter that begins one of the readings of the name's Chinese character
// ("b" for 冰). A name matches when the query's characters match a run of
// the name's characters, so "bxwg", "bx", "冰雪", "冰x" and "ＢＸ" all find
// 冰雪王国.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace find {

// One character of a name or of a query, ready to be compared.
struct Unit {
    // A single-byte character's folded byte, or a double-byte character as
    // lead << 8 | trail (a full-width letter or digit becomes its folded
    // ASCII byte instead, so it compares equal to the half-width one).
    uint16_t code;
    // In a name: the initials of the character's readings (bit 0 for 'a').
    // In a query: the bit of its letter, 0 for any other character.
    uint32_t initials;
};

// Appends the characters of `length` bytes of GBK `text` to `units` as a
// name's characters.
void appendNameUnits(const char* text, size_t length, std::vector<Unit>* units);

// A typed query, prepared once and then tried against many names.
class Query {
public:
    explicit Query(const std::string& text);

    bool empty() const { return units_.empty(); }
    // Whether the `count` characters of a name from appendNameUnits hold a
    // run that the query matches. An empty query matches every name.
    bool matches(const Unit* name, size_t count) const;

private:
    std::vector<Unit> units_;
};

}  // namespace find
