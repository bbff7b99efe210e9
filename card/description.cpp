#include "card/description.h"

#include <windows.h>

#include "common/ansi_text.h"
#include "common/scoped_win.h"

namespace card {

namespace {

// A line longer than this cannot be shown whole on the card anyway.
constexpr std::size_t kLineLimit = 160;

// How many bytes at the end begin a UTF-8 character without finishing it.
std::size_t unfinishedUtf8(const std::string& bytes)
{
    const std::size_t size = bytes.size();
    std::size_t continuations = 0;
    while (continuations < 3 && continuations < size &&
           (static_cast<unsigned char>(bytes[size - 1 - continuations]) & 0xC0) == 0x80)
        ++continuations;
    if (continuations == size) return 0;
    const unsigned char lead = static_cast<unsigned char>(bytes[size - 1 - continuations]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length > continuations + 1 ? continuations + 1 : 0;
}

// A byte-order mark says UTF-8 outright; without one, bytes that are valid
// UTF-8 are taken as UTF-8 (GBK text almost never is), else as GBK. Bytes
// that are neither are no text. A text read only in part may end inside a
// character, which is let go.
std::wstring decode(std::string bytes, bool cut)
{
    static const char kBom[] = "\xEF\xBB\xBF";
    const bool bom = bytes.compare(0, 3, kBom) == 0;
    if (bom) bytes.erase(0, 3);
    bool ok = false;
    std::wstring wide = text::toWide(CP_UTF8, bytes.substr(0, bytes.size() - (cut ? unfinishedUtf8(bytes) : 0)), &ok);
    if (ok || bom) return wide;
    wide = text::toWide(text::kGbkCodePage, bytes, &ok);
    if (!ok && cut && !bytes.empty()) wide = text::toWide(text::kGbkCodePage, bytes.substr(0, bytes.size() - 1), &ok);
    return wide;
}

// Control characters that no text file holds; NUL also marks UTF-16,
// which is not read.
bool isBinary(const std::wstring& wide)
{
    for (wchar_t c : wide)
        if (c < 0x20 && c != L'\t' && c != L'\n' && c != L'\r' && c != L'\f' && c != 0x1A) return true;
    return false;
}

bool isSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\f' || c == 0x1A || c == 0x3000; }

std::string toGbk(const std::wstring& wide)
{
    if (wide.empty()) return std::string();
    const int length = static_cast<int>(wide.size());
    const int size = WideCharToMultiByte(text::kGbkCodePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(text::kGbkCodePage, 0, wide.data(), length, &out[0], size, nullptr, nullptr);
    return out;
}

}  // namespace

std::vector<std::string> descriptionLines(std::string head, bool cut)
{
    std::vector<std::string> lines;
    // The last line of a file read only in part may be cut anywhere.
    const std::size_t lastBreak = head.rfind('\n');
    if (cut && lastBreak != std::string::npos) head.resize(lastBreak + 1);
    if (head.find('\0') != std::string::npos) return lines;
    const std::wstring wide = decode(head, cut);
    if (isBinary(wide)) return lines;

    std::size_t blanks = 0;  // held back until a line with words follows
    std::size_t start = 0;
    while (start < wide.size() && lines.size() < kDescriptionLines) {
        std::size_t end = wide.find(L'\n', start);
        if (end == std::wstring::npos) end = wide.size();
        std::wstring line = wide.substr(start, end - start);
        start = end + 1;
        for (wchar_t& c : line)
            if (c == L'\t') c = L' ';
        while (!line.empty() && isSpace(line.back())) line.pop_back();
        if (line.size() > kLineLimit) line.resize(kLineLimit);
        if (line.empty()) {
            if (!lines.empty()) ++blanks;
            continue;
        }
        for (; blanks > 0 && lines.size() + 1 < kDescriptionLines; --blanks) lines.emplace_back();
        blanks = 0;
        lines.push_back(toGbk(line));
    }
    return lines;
}

std::vector<std::string> readDescription(const std::string& path)
{
    // Shared every way: the player may edit or delete the file meanwhile.
    const win::ScopedHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) return {};
    // One byte past the limit tells whether the file goes on.
    std::string head(kDescriptionReadLimit + 1, '\0');
    DWORD read = 0;
    if (!ReadFile(file.get(), &head[0], static_cast<DWORD>(head.size()), &read, nullptr)) return {};
    const bool cut = read > kDescriptionReadLimit;
    head.resize(cut ? kDescriptionReadLimit : read);
    return descriptionLines(head, cut);
}

}  // namespace card
