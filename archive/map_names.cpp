#include "archive/map_names.h"

#include <windows.h>

#include "archive/entry_name.h"
#include "archive/work_folder.h"
#include "common/gbk_path.h"

namespace archive {

namespace {

bool existsIn(const std::string& library, const std::string& name)
{
    return GetFileAttributesA(paths::join(library, name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// True when `name` ends in `ending` (letters in either case) with a name
// before it.
bool endsIn(const std::string& name, const std::string& ending)
{
    return name.size() > ending.size() && paths::sameName(name.substr(name.size() - ending.size()), ending);
}

// "base (N)" with N from 2 up: the base and N, or false for any other name.
bool splitNumbered(const std::string& name, std::string* base, unsigned* number)
{
    if (name.size() < 4 || name.back() != ')') return false;
    const std::size_t open = name.rfind(" (");
    if (open == std::string::npos || open == 0) return false;
    const std::string digits = name.substr(open + 2, name.size() - open - 3);
    if (digits.empty() || digits.size() > 4 || digits[0] == '0') return false;
    unsigned value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value < 2) return false;
    // " (" is ASCII and no trail byte is 0x20, so the cut is between
    // characters; the base must still be whole GBK text.
    *base = name.substr(0, open);
    *number = value;
    return true;
}

}  // namespace

bool isValidMapName(const std::string& name) { return checkName(name) == NameFault::None && !isWorkFolderName(name); }

std::string nextFreeMapName(const std::string& library, const std::string& name,
                            const std::vector<std::string>& reserved)
{
    const auto taken = [&](const std::string& candidate) {
        for (const std::string& other : reserved)
            if (paths::sameName(other, candidate)) return true;
        return existsIn(library, candidate);
    };
    if (!taken(name)) return name;
    std::string base = name;
    unsigned number = 1;
    splitNumbered(name, &base, &number);
    for (unsigned n = number + 1; n <= 9999; ++n) {
        const std::string candidate = base + " (" + std::to_string(n) + ")";
        if (!taken(candidate)) return candidate;
    }
    return std::string();
}

bool isArchiveName(const std::string& name) { return endsIn(name, ".zip"); }

bool isOtherArchiveName(const std::string& name)
{
    static const char* const kEndings[] = {".rar", ".7z",  ".tar", ".gz",  ".tgz", ".bz2", ".xz",  ".zst",
                                           ".cab", ".lzh", ".lha", ".arj", ".ace", ".zipx", ".001", ".iso"};
    for (const char* ending : kEndings)
        if (endsIn(name, ending)) return true;
    return false;
}

std::string mapNameFromArchivePath(const std::string& zipPath)
{
    std::string name = paths::lastName(zipPath);
    if (isArchiveName(name)) name.resize(name.size() - 4);
    return name;
}

}  // namespace archive
