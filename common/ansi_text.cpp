#include "common/ansi_text.h"

#include <windows.h>

namespace text {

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

std::string withoutLeadingSpaces(const std::string& s)
{
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

std::wstring toWide(unsigned codePage, const std::string& bytes, bool* ok)
{
    *ok = false;
    if (bytes.empty()) {
        *ok = true;
        return std::wstring();
    }
    const int length = static_cast<int>(bytes.size());
    const int wide = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (wide <= 0) return std::wstring();
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, &out[0], wide) != wide)
        return std::wstring();
    *ok = true;
    return out;
}

}  // namespace text
