#include "common/ansi_text.h"

#include <windows.h>

namespace text {

bool hasPathSeparator(const std::string& s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\\' || c == '/') return true;
        if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < s.size()) ++i;
    }
    return false;
}

std::string withoutLeadingSpaces(const std::string& s)
{
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

bool endsWithPathSeparator(const std::string& s)
{
    bool last = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        last = c == '\\' || c == '/';
        if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < s.size()) ++i;
    }
    return last;
}

}  // namespace text
