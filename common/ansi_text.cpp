#include "common/ansi_text.h"

#include <windows.h>

#include <vector>

namespace text {

namespace {

// What each character of the ANSI code page folds to, made once from the
// system's own case mapping: NTFS compares names upper-cased by its table,
// as CompareStringOrdinal does when it ignores case, and the invariant
// upper-casing of LCMapStringEx is that mapping (the fold's test holds the
// two together over every double-byte character). A table keeps foldCase
// a byte walk: it runs for every path of a load and every record entry.
class FoldTable {
public:
    FoldTable();

    bool lead(BYTE b) const { return lead_[b]; }
    char single(BYTE b) const { return single_[b]; }
    // The folded character's two bytes, or 0 when it folds to itself.
    WORD pair(BYTE leadByte, BYTE trail) const { return pairs_[static_cast<std::size_t>(leadByte) << 8 | trail]; }

private:
    struct Character {
        BYTE first = 0, second = 0;
        bool twoBytes = false;
    };
    void addCharacter(BYTE first, BYTE second, bool twoBytes);
    void fold(const Character& c, const std::string& bytes);

    bool lead_[256] = {};
    char single_[256] = {};
    std::vector<WORD> pairs_;
    std::vector<Character> characters_;
    std::wstring wide_;
};

// The invariant upper or lower case of every character of `s`, one for one;
// the empty text when the system cannot map it.
std::wstring mapCase(const std::wstring& s, DWORD flags)
{
    std::wstring out(s.size(), L'\0');
    const int length = static_cast<int>(s.size());
    if (s.empty() || LCMapStringEx(LOCALE_NAME_INVARIANT, flags, s.data(), length, &out[0], length, nullptr, nullptr,
                                   0) != length)
        return std::wstring();
    return out;
}

// The ANSI bytes of one UTF-16 character, when they read back as it.
std::string ansiOf(wchar_t c)
{
    char bytes[8];
    const int length = WideCharToMultiByte(CP_ACP, 0, &c, 1, bytes, sizeof(bytes), nullptr, nullptr);
    if (length <= 0) return std::string();
    wchar_t back = 0;
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, length, &back, 1) != 1 || back != c)
        return std::string();
    return std::string(bytes, static_cast<std::size_t>(length));
}

FoldTable::FoldTable() : pairs_(65536, 0)
{
    // ASCII letters fold even if the system's mapping were missing.
    for (int b = 0; b < 256; ++b) {
        lead_[b] = isAnsiLeadByte(static_cast<unsigned char>(b));
        single_[b] = static_cast<char>(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
    }
    for (int b = 1; b < 256; ++b) {
        if (!lead_[b]) {
            addCharacter(static_cast<BYTE>(b), 0, false);
            continue;
        }
        for (int trail = 0x40; trail <= 0xFE; ++trail) addCharacter(static_cast<BYTE>(b), static_cast<BYTE>(trail), true);
    }
    const std::wstring upper = mapCase(wide_, LCMAP_UPPERCASE);
    const std::wstring lower = mapCase(upper, LCMAP_LOWERCASE);
    const std::wstring lowerUpper = mapCase(lower, LCMAP_UPPERCASE);
    const bool mapped = upper.size() == wide_.size() && lower.size() == wide_.size() && lowerUpper.size() == wide_.size();
    for (std::size_t i = 0; mapped && i < characters_.size(); ++i) {
        // Every member of a class folds to its lower case, else to its
        // upper case, whichever the code page holds in as many bytes; a
        // class it holds neither of is left as it is.
        const std::size_t length = characters_[i].twoBytes ? 2 : 1;
        const auto held = [&](wchar_t c) { return c == wide_[i] || ansiOf(c).size() == length; };
        wchar_t to = wide_[i];
        if (lowerUpper[i] == upper[i] && held(lower[i])) to = lower[i];
        else if (held(upper[i])) to = upper[i];
        if (to != wide_[i]) fold(characters_[i], ansiOf(to));
    }
    characters_.clear();
    characters_.shrink_to_fit();
    wide_.clear();
    wide_.shrink_to_fit();
}

void FoldTable::addCharacter(BYTE first, BYTE second, bool twoBytes)
{
    const char bytes[2] = {static_cast<char>(first), static_cast<char>(second)};
    wchar_t wide = 0;
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, twoBytes ? 2 : 1, &wide, 1) != 1) return;
    characters_.push_back({first, second, twoBytes});
    wide_.push_back(wide);
}

void FoldTable::fold(const Character& c, const std::string& bytes)
{
    if (!c.twoBytes) {
        single_[c.first] = bytes[0];
        return;
    }
    pairs_[static_cast<std::size_t>(c.first) << 8 | c.second] =
        static_cast<WORD>(static_cast<BYTE>(bytes[0]) << 8 | static_cast<BYTE>(bytes[1]));
}

const FoldTable& foldTable()
{
    static const FoldTable table;
    return table;
}

}  // namespace

std::string foldCase(const std::string& s)
{
    const FoldTable& table = foldTable();
    std::string folded = s;
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const BYTE c = static_cast<BYTE>(folded[i]);
        if (table.lead(c) && i + 1 < folded.size()) {
            if (const WORD to = table.pair(c, static_cast<BYTE>(folded[i + 1]))) {
                folded[i] = static_cast<char>(to >> 8);
                folded[i + 1] = static_cast<char>(to & 0xFF);
            }
            ++i;
            continue;
        }
        folded[i] = table.single(c);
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

bool isAnsiLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

}  // namespace text
