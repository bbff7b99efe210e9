#include "ui/list/record_store_name.h"

#include <windows.h>

#include <cstring>

#include "common/ansi_text.h"
#include "common/folder_listing.h"
#include "common/gbk_path.h"
#include "common/path_forms.h"
#include "record/install_store.h"
#include "record/player_folders.h"
#include "ui/boxes/message_box.h"

namespace ui {

namespace {

// Eight bytes, a dot and three more.
constexpr std::size_t kLongestShortName = 12;

bool isStoreName(const char* name, std::size_t length)
{
    return record::beginsWithStoreName(std::string(name, length));
}

// The system's short names hold a "~" of their own; a GBK trail byte may be
// 0x7E too, so double-byte characters are stepped over whole.
bool mayBeShortName(const char* name, std::size_t length)
{
    if (length > kLongestShortName) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const BYTE c = static_cast<BYTE>(name[i]);
        if (c == '~') return true;
        if (text::isAnsiLeadByte(c) && i + 1 < length) ++i;
    }
    return false;
}

// The path as GetLongPathNameA or GetShortPathNameA gives it; empty when
// the item is missing.
std::string otherForm(DWORD(WINAPI* convert)(LPCSTR, LPSTR, DWORD), const std::string& path)
{
    std::string converted(MAX_PATH, '\0');
    DWORD length = convert(path.c_str(), &converted[0], static_cast<DWORD>(converted.size()));
    // A buffer too small is answered with the size needed.
    if (length >= converted.size()) {
        converted.assign(length, '\0');
        length = convert(path.c_str(), &converted[0], static_cast<DWORD>(converted.size()));
        if (length >= converted.size()) return std::string();
    }
    converted.resize(length);
    return converted;
}

}  // namespace

bool RecordStoreFilter::isStore(const char* name)
{
    const std::size_t length = std::strlen(name);
    if (isStoreName(name, length)) return true;
    if (!mayBeShortName(name, length)) return false;
    if (!shortNamesKnown_) {
        shortNamesKnown_ = true;
        files::forEachEntry(paths::join(folder_, std::string(record::kStoreName) + "*"),
                            [this](const WIN32_FIND_DATAA& entry) {
                                const char* shortName = entry.cAlternateFileName;
                                if (shortName[0] && isStoreName(entry.cFileName, std::strlen(entry.cFileName)))
                                    shortNames_.push_back(shortName);
                            });
    }
    for (const std::string& shortName : shortNames_)
        if (paths::sameName(name, shortName)) return true;
    return false;
}

bool isRecordStore(const std::string& path)
{
    std::string name = paths::lastName(path);
    // Outside the literal "\\?\" form the system drops the dots and spaces
    // that end a name, so "Quenmark备份." names the store itself. (A trailing
    // 0x2E or 0x20 is never a GBK trail byte.)
    if (!paths::isLiteralPath(path)) {
        while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    }
    if (isStoreName(name.data(), name.size())) return true;
    if (!mayBeShortName(name.data(), name.size())) return false;
    const std::string longName = paths::lastName(otherForm(GetLongPathNameA, path));
    return isStoreName(longName.data(), longName.size());
}

std::string recordStoreRefusal(const std::string& name)
{
    return name + "是Quenmark保存原文件的文件夹，不是地图，不能删除、打开或载入。";
}

std::string recordStoreRefusal() { return recordStoreRefusal(record::kStoreName); }

bool refuseRecordStore(const std::string& mapPath)
{
    if (!isRecordStore(mapPath)) return false;
    // The exact store is named as the program names it; a store set aside,
    // or one reached by its short name, by the name it has.
    std::string name = paths::lastName(otherForm(GetLongPathNameA, mapPath));
    if (name.empty()) name = paths::lastName(mapPath);
    if (!record::beginsWithStoreName(name) || paths::sameName(name, record::kStoreName)) name = record::kStoreName;
    showMessage(recordStoreRefusal(name), MB_ICONWARNING);
    return true;
}

}  // namespace ui
