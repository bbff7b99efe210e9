#include "common/child_path.h"

#include <windows.h>

#include "common/ansi_text.h"

namespace text {

namespace {

constexpr char kLiteralPrefix[] = "\\\\?\\";
constexpr char kLiteralUncPrefix[] = "\\\\?\\UNC\\";

// A trailing 0x2E or 0x20 is always a character of its own: GBK trail bytes
// start at 0x40.
bool endsInDotOrSpace(const std::string& name)
{
    return !name.empty() && (name.back() == '.' || name.back() == ' ');
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The literal form of a folder, or the empty text when it has no full path.
std::string literalFolder(const std::string& folder)
{
    if (isLiteralPath(folder)) return folder;
    char full[MAX_PATH * 2] = {};
    const DWORD length = GetFullPathNameA(folder.c_str(), sizeof(full), full, nullptr);
    if (length == 0 || length >= sizeof(full)) return std::string();
    const std::string path = full;
    if (startsWith(path, "\\\\")) return kLiteralUncPrefix + path.substr(2);
    return kLiteralPrefix + path;
}

}  // namespace

std::string shellPath(const std::string& path)
{
    if (!isLiteralPath(path)) return path;
    char buffer[MAX_PATH * 2] = {};
    const DWORD length = GetShortPathNameA(path.c_str(), buffer, sizeof(buffer));
    if (length == 0 || length >= sizeof(buffer)) return std::string();
    const std::string shortPath = withoutLiteralPrefix(buffer);
    // Every name must survive the plain form: none may end in a dot or a
    // space, or the shell would act on its twin.
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        while (end < shortPath.size() && shortPath[end] != '\\') {
            if (IsDBCSLeadByte(static_cast<BYTE>(shortPath[end])) && end + 1 < shortPath.size()) ++end;
            ++end;
        }
        if (end > start && endsInDotOrSpace(shortPath.substr(start, end - start))) return std::string();
        if (end >= shortPath.size()) break;
        start = end + 1;
    }
    return shortPath;
}

bool isLiteralPath(const std::string& path) { return startsWith(path, kLiteralPrefix); }

std::string withoutLiteralPrefix(const std::string& path)
{
    if (startsWith(path, kLiteralUncPrefix)) return "\\\\" + path.substr(sizeof(kLiteralUncPrefix) - 1);
    if (startsWith(path, kLiteralPrefix)) return path.substr(sizeof(kLiteralPrefix) - 1);
    return path;
}

std::string childPath(const std::string& folder, const std::string& name)
{
    if (!endsInDotOrSpace(name) && !isLiteralPath(folder)) return folder + "\\" + name;
    std::string literal = literalFolder(folder);
    // Plain concatenation would name the twin without the dot or space.
    if (literal.empty()) return std::string();
    // The literal form takes a doubled separator literally too.
    if (!endsWithPathSeparator(literal)) literal += '\\';
    return literal + name;
}

}  // namespace text
