#include "common/ansi_text.h"

#include <windows.h>

namespace text {

// Trail bytes are stepped over with their lead byte.
std::size_t lastPathSeparator(const std::string& s)
{
    std::size_t last = std::string::npos;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\\' || c == '/') last = i;
        if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < s.size()) ++i;
    }
    return last;
}

std::string foldCase(const std::string& s)
{
    std::string folded = s;
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const BYTE c = static_cast<BYTE>(folded[i]);
        if (IsDBCSLeadByte(c) && i + 1 < folded.size()) {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z') folded[i] = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

bool hasPathSeparator(const std::string& s) { return lastPathSeparator(s) != std::string::npos; }

std::string withoutLeadingSpaces(const std::string& s)
{
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

// A separator is a single byte, so it ends the text exactly when it is the
// last byte.
bool endsWithPathSeparator(const std::string& s)
{
    return !s.empty() && lastPathSeparator(s) == s.size() - 1;
}

}  // namespace text
