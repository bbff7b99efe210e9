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

bool sameName(const std::string& a, const std::string& b) { return foldCase(a) == foldCase(b); }

std::string lastName(const std::string& path)
{
    const std::size_t separator = lastPathSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// A separator is a single byte, so it ends the text exactly when it is the
// last byte.
bool endsWithPathSeparator(const std::string& s)
{
    return !s.empty() && lastPathSeparator(s) == s.size() - 1;
}

}  // namespace text
