/*
 * Walks GBK text from its start one character at a time, to drop the last character or to cut at a
 * byte limit without splitting a pair.
 */
#include "find/gbk_chars.h"

namespace find {

std::string withoutLastCharacter(const std::string& text)
{
    size_t last = 0;
    for (size_t at = 0; at < text.size(); at += characterLength(text.data() + at, text.size() - at))
        last = at;
    return text.substr(0, last);
}

std::string cutToWholeCharacters(const std::string& text, size_t limit)
{
    size_t end = 0;
    while (end < text.size()) {
        const size_t next = end + characterLength(text.data() + end, text.size() - end);
        // Example: "a" followed by two pairs (5 bytes) with limit 3 stops at 3, keeping "a" and
        // the first pair.
        if (next > limit) break;
        end = next;
    }
    return text.substr(0, end);
}

}  // namespace find
