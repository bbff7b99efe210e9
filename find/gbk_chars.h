// Stepping through GBK text a character at a time without the system: the
// finder reads thousands of names per keystroke, and a query is edited a
// character at a time. A lead byte 0x81-0xFE followed by a trail byte
// (0x40-0xFE but 0x7F) is one character; every other byte is one on its
// own, a lead byte without a trail too.
#pragma once

#include <cstddef>
#include <string>

#include "common/ansi_text.h"

namespace find {

// The length of the character at `text`, given that `remaining` bytes
// (at least 1) are left: 2 or 1.
inline size_t characterLength(const char* text, size_t remaining)
{
    if (remaining < 2 || !text::isGbkLeadByte(static_cast<unsigned char>(text[0]))) return 1;
    return text::isGbkTrailByte(static_cast<unsigned char>(text[1])) ? 2 : 1;
}

// The text without its last character. Read from the start, since a trail
// byte alone cannot say whether it ends a double-byte character.
std::string withoutLastCharacter(const std::string& text);

// The longest start of the text of at most `limit` bytes that does not cut
// a double-byte character in two.
std::string cutToWholeCharacters(const std::string& text, size_t limit);

}  // namespace find
