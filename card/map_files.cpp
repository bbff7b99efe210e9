#include "card/map_files.h"

#include "common/folder_listing.h"
#include "common/gbk_path.h"

namespace card {

namespace {

const char* const kPictureExtensions[] = {".jpg", ".jpeg", ".png", ".bmp"};

// The extension with its dot, or the empty text. No GBK trail byte is a
// dot, so the last dot is always a dot of the name's own.
std::string extensionOf(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool isPicture(const std::string& name)
{
    for (const char* extension : kPictureExtensions)
        if (paths::sameName(extensionOf(name), extension)) return true;
    return false;
}

bool isText(const std::string& name) { return paths::sameName(extensionOf(name), ".txt"); }

// The listed name that is `wanted` but for case, or the empty text.
std::string named(const std::vector<std::string>& names, const std::string& wanted)
{
    for (const std::string& name : names)
        if (paths::sameName(name, wanted)) return name;
    return std::string();
}

// The one name `matches`, or the empty text when none or several do.
template <typename Match>
std::string onlyOne(const std::vector<std::string>& names, Match matches)
{
    std::string found;
    for (const std::string& name : names) {
        if (!matches(name)) continue;
        if (!found.empty()) return std::string();
        found = name;
    }
    return found;
}

}  // namespace

MapFiles chooseMapFiles(const std::vector<std::string>& names)
{
    MapFiles files;
    for (const char* wanted : {"说明.txt", "readme.txt"})
        if (files.description.empty()) files.description = named(names, wanted);
    if (files.description.empty()) files.description = onlyOne(names, isText);
    for (const char* stem : {"预览", "preview", "cover"})
        for (const char* extension : kPictureExtensions)
            if (files.picture.empty()) files.picture = named(names, std::string(stem) + extension);
    if (files.picture.empty()) files.picture = onlyOne(names, isPicture);
    return files;
}

MapFiles findMapFiles(const std::string& mapFolder)
{
    std::vector<std::string> names;
    files::forEachEntry(mapFolder + "\\*", [&names](const WIN32_FIND_DATAA& entry) {
        if (!files::isFolder(entry)) names.push_back(entry.cFileName);
    });
    return chooseMapFiles(names);
}

}  // namespace card
