#include "archive/entry_name.h"

#include <cstring>

#include "common/ansi_text.h"

namespace archive {

namespace {

// GBK bytes of UTF-16 text; *exact is false when a character had no code
// and was replaced.
std::string toGbk(const std::wstring& wide, bool* exact)
{
    *exact = true;
    if (wide.empty()) return std::string();
    const int length = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(text::kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0,
                                         nullptr, &usedDefault);
    if (size <= 0) {
        *exact = false;
        return std::string();
    }
    std::string out(static_cast<std::size_t>(size), '\0');
    usedDefault = FALSE;
    WideCharToMultiByte(text::kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), length, &out[0], size, nullptr,
                        &usedDefault);
    if (usedDefault) *exact = false;
    return out;
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows keeps these names for devices whatever extension follows (and
// whatever spaces stand before the extension): "nul.txt" is the device.
bool isDeviceName(const std::string& part)
{
    std::size_t end = part.find('.');
    if (end == std::string::npos) end = part.size();
    while (end > 0 && part[end - 1] == ' ') --end;
    std::string base;
    for (std::size_t i = 0; i < end; ++i) base += upper(part[i]);
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* device : kDevices)
        if (base == device) return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

}  // namespace

NameFault decodeName(const std::string& raw, bool utf8, std::string* gbk)
{
    gbk->clear();
    if (raw.empty()) return NameFault::Empty;
    bool ok = false;
    if (utf8) {
        const std::wstring wide = text::toWide(CP_UTF8, raw, &ok);
        if (!ok) return NameFault::NotUtf8;
        bool exact = false;
        std::string bytes = toGbk(wide, &exact);
        // Reading the GBK back must give the same characters: a code page
        // that maps a character to a look-alike would pass the first test.
        if (!exact || text::toWide(text::kGbkCodePage, bytes, &ok) != wide || !ok) return NameFault::NoGbkForm;
        *gbk = std::move(bytes);
        return NameFault::None;
    }
    const std::wstring wide = text::toWide(text::kGbkCodePage, raw, &ok);
    if (!ok) return NameFault::NotGbk;
    bool exact = false;
    if (toGbk(wide, &exact) != raw || !exact) return NameFault::NotGbk;
    *gbk = raw;
    return NameFault::None;
}

NameFault checkName(const std::string& part)
{
    if (part.empty()) return NameFault::Empty;
    if (part == "." || part == "..") return NameFault::DotName;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < part.size(); ++i, ++characters) {
        const auto c = static_cast<unsigned char>(part[i]);
        if (text::isGbkLeadByte(c) && i + 1 < part.size()) {
            ++i;
            continue;
        }
        if (c < 0x20 || std::strchr("<>:\"|?*\\/", c)) return NameFault::BadCharacter;
    }
    // Checked after the characters: a trail byte is never 0x2E or 0x20, so
    // the last byte is a character of its own here.
    if (part.back() == '.' || part.back() == ' ') return NameFault::EndsInDotOrSpace;
    if (isDeviceName(part)) return NameFault::Device;
    if (characters > 255) return NameFault::TooLong;
    return NameFault::None;
}

NameFault splitEntryPath(const std::string& gbk, EntryPath* path)
{
    path->parts.clear();
    path->folder = false;
    if (gbk.empty()) return NameFault::Empty;
    if (isSeparator(gbk[0])) return NameFault::Absolute;
    // "C:" alone is a drive's current folder; "C:x" lies on drive C as well.
    const char first = upper(gbk[0]);
    if (gbk.size() >= 2 && gbk[1] == ':' && first >= 'A' && first <= 'Z') return NameFault::Absolute;

    std::string part;
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        const auto c = static_cast<unsigned char>(gbk[i]);
        if (text::isGbkLeadByte(c) && i + 1 < gbk.size()) {
            part += gbk[i];
            part += gbk[++i];
        } else if (isSeparator(gbk[i])) {
            path->parts.push_back(part);
            part.clear();
        } else {
            part += gbk[i];
        }
    }
    if (part.empty()) path->folder = true;
    else path->parts.push_back(part);
    for (const std::string& p : path->parts) {
        const NameFault fault = checkName(p);
        if (fault != NameFault::None) return fault;
    }
    return NameFault::None;
}

std::string printableName(const std::string& bytes, bool gbk)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (gbk && text::isGbkLeadByte(c) && i + 1 < bytes.size()) {
            out += bytes[i];
            out += bytes[++i];
        } else if (c >= 0x20 && c < 0x7F) {
            out += bytes[i];
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace archive
