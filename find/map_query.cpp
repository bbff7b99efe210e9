#include "find/map_query.h"

#include "find/gbk_chars.h"
#include "find/pinyin_initials.h"

namespace find {

namespace {

// GBK keeps the full-width forms of ASCII in row 0xA3, in ASCII's order.
constexpr unsigned char kFullWidthRow = 0xA3;

uint16_t foldedSingle(unsigned char byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<uint16_t>(byte - 'A' + 'a') : byte;
}

// Full-width letters and digits fold to their half-width ASCII; anything
// else keeps its two bytes. A full-width letter in a name is a letter, not
// a Chinese character, so it has no initials of its own.
bool foldFullWidth(unsigned char lead, unsigned char trail, uint16_t* code)
{
    if (lead != kFullWidthRow) return false;
    const unsigned char ascii = static_cast<unsigned char>(trail - 0x80);
    const bool letter = (ascii >= 'A' && ascii <= 'Z') || (ascii >= 'a' && ascii <= 'z');
    const bool digit = ascii >= '0' && ascii <= '9';
    if (!letter && !digit) return false;
    *code = foldedSingle(ascii);
    return true;
}

Unit nameUnit(const char* at, size_t length)
{
    const auto lead = static_cast<unsigned char>(at[0]);
    if (length == 1) return {foldedSingle(lead), 0};
    const auto trail = static_cast<unsigned char>(at[1]);
    uint16_t code;
    if (foldFullWidth(lead, trail, &code)) return {code, 0};
    return {static_cast<uint16_t>(lead << 8 | trail), pinyinInitials(lead, trail)};
}

Unit queryUnit(const char* at, size_t length)
{
    Unit unit = nameUnit(at, length);
    unit.initials = unit.code >= 'a' && unit.code <= 'z' ? 1u << (unit.code - 'a') : 0;
    return unit;
}

inline bool unitMatches(const Unit& query, const Unit& name)
{
    return query.code == name.code || (query.initials & name.initials) != 0;
}

}  // namespace

void appendNameUnits(const char* text, size_t length, std::vector<Unit>* units)
{
    // A name has at most one character per byte: room for all of them at
    // once, and what is left over cut off again. Reading ten thousand names
    // at a player's first keystroke must not wait for push_back.
    const size_t start = units->size();
    units->resize(start + length);
    Unit* out = units->data() + start;
    for (size_t at = 0; at < length;) {
        const size_t n = characterLength(text + at, length - at);
        *out++ = nameUnit(text + at, n);
        at += n;
    }
    units->resize(static_cast<size_t>(out - units->data()));
}

Query::Query(const std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        const size_t n = characterLength(text.data() + at, text.size() - at);
        units_.push_back(queryUnit(text.data() + at, n));
        at += n;
    }
}

bool Query::matches(const Unit* name, size_t count) const
{
    const size_t wanted = units_.size();
    if (wanted == 0) return true;
    if (count < wanted) return false;
    const Unit* query = units_.data();
    for (size_t start = 0; start + wanted <= count; ++start) {
        if (!unitMatches(query[0], name[start])) continue;
        size_t matched = 1;
        while (matched < wanted && unitMatches(query[matched], name[start + matched])) ++matched;
        if (matched == wanted) return true;
    }
    return false;
}

}  // namespace find
