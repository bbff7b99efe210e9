#include "ui/list/list_find.h"

#include <memory>
#include <vector>

#include "common/ansi_text.h"
#include "find/gbk_chars.h"
#include "find/map_query.h"
#include "find/name_index.h"
#include "ui/boxes/clipboard_text.h"
#include "ui/boxes/find_tip.h"
#include "ui/list/map_list.h"

namespace ui::listfind {

namespace {

// Far from the list box's own timer (Wine's scrolls with id 2).
constexpr UINT_PTR kEndTimer = 0x5146;
constexpr UINT kEndAfterMs = 1000;
// Longer than any name a player types, short enough for the tip to stay
// small; a longer paste is cut at a whole character.
constexpr size_t kMaxQueryBytes = 64;
// Room made for the names' characters before they are read: one block
// instead of a dozen that each copy what came before.
constexpr size_t kUnitsPerNameGuess = 24;

struct Finder {
    std::string query;
    // What F3 takes up again once a find has ended.
    std::string lastQuery;
    // The first byte of a double-byte character that arrives as two
    // WM_CHARs, while its trail byte is on its way.
    unsigned char pendingLead = 0;
    bool active = false;
    bool indexCurrent = false;
    find::NameIndex index;
    FindTip tip;
};

// Made at the first keystroke, so that a list nobody types into costs
// nothing; gone with the list.
std::unique_ptr<Finder> g_finder;

Finder& finder()
{
    if (!g_finder) g_finder = std::make_unique<Finder>();
    return *g_finder;
}

int selection(HWND list)
{
    const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    return index < 0 ? -1 : static_cast<int>(index);
}

int entryCount(HWND list)
{
    const LRESULT n = sendToListBox(list, LB_GETCOUNT, 0, 0);
    return n < 0 ? 0 : static_cast<int>(n);
}

// Reads every entry once. The count is compared too, so that an index
// could never disagree with the list about how many entries it has.
void refreshIndex(HWND list)
{
    Finder& f = finder();
    const int n = entryCount(list);
    if (f.indexCurrent && f.index.size() == n) return;
    f.index.clear();
    f.index.reserve(n, static_cast<size_t>(n) * kUnitsPerNameGuess);
    std::vector<char> buffer(512);
    for (int i = 0; i < n; ++i) {
        const LRESULT length = sendToListBox(list, LB_GETTEXTLEN, i, 0);
        if (length < 0) {
            f.index.add("", 0);
            continue;
        }
        if (static_cast<size_t>(length) >= buffer.size()) buffer.resize(length + 1);
        const LRESULT copied = sendToListBox(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer.data()));
        f.index.add(buffer.data(), copied < 0 ? 0 : static_cast<size_t>(copied));
    }
    f.indexCurrent = true;
}

std::string tipText(const std::string& query, int matches)
{
    if (matches == 0) return "查找：" + query + "（没有找到）";
    return "查找：" + query + "（" + std::to_string(matches) + " 张）";
}

// The selection moves as the list box's own keys move it, and the parent
// hears of it the same way.
void select(HWND list, int index)
{
    SendMessageA(list, LB_SETCURSEL, index, 0);
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

void restartEndTimer(HWND list) { SetTimer(list, kEndTimer, kEndAfterMs, nullptr); }

// Searches for the query from `from` on (or back), selects what it finds
// and shows the tip.
void search(HWND list, int from, bool backward)
{
    Finder& f = finder();
    refreshIndex(list);
    const find::Found found = f.index.search(find::Query(f.query), from, backward);
    if (found.index >= 0 && found.index != selection(list)) select(list, found.index);
    RECT beside;
    GetWindowRect(list, &beside);
    f.tip.show(GetAncestor(list, GA_ROOT), beside, tipText(f.query, found.count));
}

void end(HWND list)
{
    if (!g_finder) return;
    Finder& f = *g_finder;
    f.pendingLead = 0;
    if (!f.active) return;
    f.active = false;
    // Backspace can end a find with nothing typed: F3 keeps the query
    // before it.
    if (!f.query.empty()) f.lastQuery = f.query;
    f.query.clear();
    KillTimer(list, kEndTimer);
    f.tip.hide();
}

// Adds typed or pasted bytes to the query and finds from the selected map
// on, so that a map that still matches stays selected.
void type(HWND list, const std::string& bytes)
{
    Finder& f = finder();
    if (!f.active) f.query.clear();
    // A query does not start with spaces: a stray space finds nothing a
    // player is after.
    size_t first = 0;
    while (f.query.empty() && first < bytes.size() && bytes[first] == ' ') ++first;
    const std::string query = find::cutToWholeCharacters(f.query + bytes.substr(first), kMaxQueryBytes);
    if (query.empty()) return;
    f.active = true;
    restartEndTimer(list);
    if (query == f.query) return;  // full: the character is not taken
    f.query = query;
    search(list, selection(list), false);
}

void eraseLast(HWND list)
{
    Finder& f = finder();
    f.query = find::withoutLastCharacter(f.query);
    if (f.query.empty()) {
        end(list);
        return;
    }
    restartEndTimer(list);
    search(list, selection(list), false);
}

void findNext(HWND list, bool backward)
{
    restartEndTimer(list);
    const int current = selection(list);
    search(list, backward ? current - 1 : current + 1, backward);
}

bool shiftDown() { return GetKeyState(VK_SHIFT) < 0; }

bool finding() { return g_finder && g_finder->active; }

}  // namespace

bool onChar(HWND list, WPARAM character)
{
    // An input method may hand an ANSI window the whole double-byte
    // character in one message.
    if (character > 0xFF) return onImeChar(list, character);
    const auto byte = static_cast<unsigned char>(character);
    if (g_finder && g_finder->pendingLead) {
        const char lead = static_cast<char>(g_finder->pendingLead);
        g_finder->pendingLead = 0;
        if (text::isGbkTrailByte(byte)) {
            type(list, std::string{lead, static_cast<char>(byte)});
            return true;
        }
    }
    switch (byte) {
    case VK_BACK:
        if (!finding()) return false;
        eraseLast(list);
        return true;
    case 0x16:  // Ctrl+V, as TranslateMessage makes it
        return onPaste(list);
    default:
        break;
    }
    // Enter, Esc, Tab and the other control characters are keys, not text.
    if (byte < 0x20 || byte == 0x7F) return false;
    // Typed in the system's code page, kept as GBK: a trail is waited for
    // only where both readings agree that one follows.
    if (text::isGbkLeadByte(byte) && text::isAnsiLeadByte(byte)) {
        finder().pendingLead = byte;
        return true;
    }
    type(list, std::string(1, static_cast<char>(byte)));
    return true;
}

bool onImeChar(HWND list, WPARAM character)
{
    // The lead byte is in the high byte; a single-byte character has none.
    const auto lead = static_cast<unsigned char>(HIBYTE(LOWORD(character)));
    const auto trail = static_cast<unsigned char>(LOBYTE(LOWORD(character)));
    if (!lead) return onChar(list, trail);
    if (g_finder) g_finder->pendingLead = 0;
    type(list, std::string{static_cast<char>(lead), static_cast<char>(trail)});
    return true;
}

bool onKeyDown(HWND list, WPARAM key)
{
    switch (key) {
    case VK_F3:
        if (!finding()) {
            if (!g_finder || g_finder->lastQuery.empty()) return false;
            g_finder->query = g_finder->lastQuery;
            g_finder->active = true;
        }
        findNext(list, shiftDown());
        return true;
    case VK_RETURN:
        if (!finding()) return false;
        findNext(list, false);
        return true;
    case VK_ESCAPE:
        if (!finding()) return false;
        end(list);
        return true;
    case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT:
    case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
        // The player moves the selection: the find has done its work.
        end(list);
        return false;
    default:
        return false;
    }
}

bool onPaste(HWND list)
{
    const std::string line = clipboardLine(list);
    if (!line.empty()) type(list, line);
    return true;
}

bool onTimer(HWND list, WPARAM timer)
{
    if (timer != kEndTimer) return false;
    end(list);
    return true;
}

void onMouseDown(HWND list) { end(list); }

void onFocusLost(HWND list) { end(list); }

void onEntriesChanged(HWND list)
{
    // Called for every entry a refresh adds: only marks.
    if (!g_finder) return;
    g_finder->indexCurrent = false;
    end(list);
}

void onDestroy(HWND list)
{
    end(list);
    g_finder.reset();
}

HWND tipWindow() { return g_finder ? g_finder->tip.window() : nullptr; }

std::string query() { return g_finder && g_finder->active ? g_finder->query : std::string(); }

}  // namespace ui::listfind
