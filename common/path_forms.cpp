#include "common/path_forms.h"

#include <windows.h>

#include "common/gbk_path.h"

namespace paths {

namespace {

constexpr char kLiteralPrefix[] = "\\\\?\\";
constexpr char kLiteralUncPrefix[] = "\\\\?\\UNC\\";

}  // namespace

// A trailing 0x2E or 0x20 is always a character of its own: GBK trail bytes
// start at 0x40.
bool endsInDotOrSpace(const std::string& name)
{
    return !name.empty() && (name.back() == '.' || name.back() == ' ');
}

bool hasTrimmedName(const std::string& relative)
{
    for (std::string rest = relative; !rest.empty(); rest = parent(rest))
        if (endsInDotOrSpace(rest)) return true;
    return false;
}

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// GetFullPathNameA's answer, or the empty text.
std::string systemFullPath(const std::string& path)
{
    char full[MAX_PATH * 2] = {};
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof(full), full, nullptr);
    if (length == 0 || length >= sizeof(full)) return std::string();
    return std::string(full, length);
}

}  // namespace

std::string fullPath(const std::string& path)
{
    std::string result = systemFullPath(path);
    if (result.empty()) result = path;
    char longForm[MAX_PATH * 2] = {};
    const DWORD length = GetLongPathNameA(result.c_str(), longForm, sizeof(longForm));
    if (length != 0 && length < sizeof(longForm)) result.assign(longForm, length);
    return withoutTrailingSeparators(withoutLiteralPrefix(result));
}

std::string literalPath(const std::string& path)
{
    if (isLiteralPath(path)) return path;
    const std::string full = withoutTrailingSeparators(systemFullPath(path));
    if (full.empty()) return std::string();
    if (startsWith(full, "\\\\")) return kLiteralUncPrefix + full.substr(2);
    return kLiteralPrefix + full;
}

std::string shellPath(const std::string& path)
{
    if (!isLiteralPath(path)) return path;
    char buffer[MAX_PATH * 2] = {};
    const DWORD length = GetShortPathNameA(path.c_str(), buffer, sizeof(buffer));
    if (length == 0 || length >= sizeof(buffer)) return std::string();
    const std::string shortPath = withoutLiteralPrefix(buffer);
    // Every name must survive the plain form: none may end in a dot or a
    // space, or the shell would act on its twin.
    for (std::string rest = shortPath; !rest.empty(); rest = parent(rest))
        if (endsInDotOrSpace(lastName(rest))) return std::string();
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
    const std::string literal = literalPath(folder);
    // Plain concatenation would name the twin without the dot or space.
    if (literal.empty()) return std::string();
    return join(literal, name);
}

}  // namespace paths
