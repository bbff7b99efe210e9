#include "common/gbk_path.h"

#include <windows.h>

#include "common/ansi_text.h"

namespace paths {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

constexpr char kLiteralPrefix[] = "\\\\?\\";

// How many bytes of the path its root takes: "\\?\" and what follows it,
// "C:\", "C:", or leading separators. A root's separators are all ASCII,
// so they are read byte by byte.
std::size_t rootLength(const std::string& path)
{
    std::size_t start = 0;
    if (path.compare(0, sizeof(kLiteralPrefix) - 1, kLiteralPrefix) == 0) start = sizeof(kLiteralPrefix) - 1;
    if (path.size() >= start + 2 && path[start + 1] == ':' &&
        !text::isAnsiLeadByte(static_cast<unsigned char>(path[start])))
        return path.size() > start + 2 && isSeparator(path[start + 2]) ? start + 3 : start + 2;
    std::size_t end = start;
    while (end < path.size() && isSeparator(path[end])) ++end;
    return end;
}

}  // namespace

std::size_t lastSeparator(const std::string& path)
{
    std::size_t last = std::string::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isSeparator(path[i])) last = i;
        if (text::isAnsiLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) ++i;
    }
    return last;
}

bool hasSeparator(const std::string& path) { return lastSeparator(path) != std::string::npos; }

// A separator is a single byte, so it ends the path exactly when it is the
// last byte.
bool endsWithSeparator(const std::string& path) { return !path.empty() && lastSeparator(path) == path.size() - 1; }

std::string withoutTrailingSeparators(const std::string& path)
{
    std::string result = path;
    const std::size_t root = rootLength(result);
    while (result.size() > root && endsWithSeparator(result)) result.pop_back();
    return result;
}

std::string join(const std::string& folder, const std::string& name)
{
    if (folder.empty() || endsWithSeparator(folder)) return folder + name;
    return folder + "\\" + name;
}

std::string parent(const std::string& path)
{
    const std::size_t separator = lastSeparator(path);
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

std::string lastName(const std::string& path)
{
    const std::size_t separator = lastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

bool sameName(const std::string& a, const std::string& b) { return text::foldCase(a) == text::foldCase(b); }

// Folding keeps every byte of a double-byte character and the length, and
// equal leading bytes split into the same characters: where `outer` ends,
// `inner` is between two characters too, so the byte after it is a
// separator of its own or no separator at all.
bool isInside(const std::string& inner, const std::string& outer)
{
    if (outer.empty() || inner.size() <= outer.size()) return false;
    const std::string in = text::foldCase(inner), out = text::foldCase(outer);
    if (in.compare(0, out.size(), out) != 0) return false;
    return endsWithSeparator(out) || isSeparator(in[out.size()]);
}

}  // namespace paths
