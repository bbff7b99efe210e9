#include "ui/boxes/clipboard_text.h"

#include "common/scoped_clipboard.h"

namespace ui {

std::string clipboardLine(HWND owner)
{
    const win::ScopedClipboard clipboard(owner);
    if (!clipboard.open()) return std::string();
    // The clipboard owns the block: it is locked and read, never freed.
    const win::ScopedGlobalLock text(GetClipboardData(CF_TEXT));
    const auto* bytes = static_cast<const char*>(text.get());
    std::string line;
    // The block may be larger than its text, and a careless program may
    // leave out the terminating NUL: neither is read past.
    for (SIZE_T i = 0; bytes && i < text.size() && bytes[i] != '\0'; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\r' || byte == '\n') break;
        if (byte < 0x20 || byte == 0x7F) continue;
        line += bytes[i];
    }
    return line;
}

}  // namespace ui
