#include "ui/list/map_card.h"

#include <memory>

#include "card/card_worker.h"
#include "common/gbk_path.h"
#include "common/scoped_win.h"
#include "common/window_class.h"
#include "record/install_store.h"
#include "ui/boxes/size_text.h"
#include "ui/controls/current_folders.h"
#include "ui/controls/window_handles.h"
#include "ui/list/loaded_maps.h"
#include "ui/list/map_library.h"

namespace ui {

namespace {

constexpr char kCardClass[] = "QuenmarkMapCard";
constexpr UINT kFoundMessage = WM_APP + 1;
// The card waits this long for the map's words and picture before it shows
// without them, so it appears once, whole, in the usual case.
constexpr UINT_PTR kLateTimer = 1;
constexpr UINT kLateMs = 150;

constexpr int kMargin = 10;
constexpr int kGap = 6;  // between the parts of the card, and to the main window
constexpr int kWidth = card::kPictureBoxWidth + 2 * kMargin;
// The program's colours: black ground, white and butterfly lavender.
constexpr COLORREF kBackground = RGB(16, 12, 24);
constexpr COLORREF kBorder = RGB(120, 90, 176);
constexpr COLORREF kNameColour = RGB(255, 255, 255);
constexpr COLORREF kLoadedColour = RGB(214, 190, 255);
constexpr COLORREF kQuietColour = RGB(160, 156, 172);
constexpr COLORREF kWordsColour = RGB(228, 224, 236);

// Where each part goes, top to bottom, in client coordinates.
struct Layout {
    RECT name, state, size, picture;
    int linesTop, lineHeight, height;
};

struct CardState {
    HWND hwnd = nullptr;
    std::unique_ptr<card::CardWorker> worker;
    win::ScopedGdiObject<HFONT> nameFont;
    unsigned generation = 0;  // of the job whose findings the card waits for; 0: none
    std::string name;         // the map of that job
    bool wanted = false;      // shown once its words and picture are read
    RECT row{};
    bool contentKnown = false;
    bool sizeKnown = false;
    card::MapContent content;
    card::FolderSize size;
    Layout layout{};  // of what the card holds now, made when it is shown
};

CardState g_card;

HFONT bodyFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The map's place among the loaded maps as the list menu shows them, read
// from the install record on the worker's thread.
int loadPlace(const std::string& game, const std::string& mapName)
{
    const std::vector<std::string> names = loadedNames(record::viewStore(game).maps);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (paths::sameName(names[i], mapName)) return static_cast<int>(i + 1);
    return 0;
}

std::string stateText()
{
    if (!g_card.contentKnown) return std::string();
    if (!g_card.content.loadPlace) return "未载入";
    return "已载入（第 " + std::to_string(g_card.content.loadPlace) + " 个）";
}

std::string sizeLine()
{
    if (!g_card.sizeKnown) return "正在统计…";
    if (!g_card.size.listed) return "无法读取地图文件夹";
    return std::to_string(g_card.size.files) + " 个文件，" + sizeText(g_card.size.bytes);
}

Layout layOut(HDC hdc)
{
    Layout at{};
    RECT text = {kMargin, kMargin, kWidth - kMargin, kMargin};
    {
        win::ScopedSelect font(hdc, g_card.nameFont.get());
        at.name = text;
        DrawTextA(hdc, g_card.name.c_str(), -1, &at.name,
                  DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        at.name.right = text.right;
    }
    win::ScopedSelect font(hdc, bodyFont());
    TEXTMETRICA metrics;
    GetTextMetricsA(hdc, &metrics);
    at.lineHeight = metrics.tmHeight;
    int y = at.name.bottom + 2;
    if (g_card.contentKnown) {
        at.state = {text.left, y, text.right, y + at.lineHeight};
        y += at.lineHeight;
    }
    at.size = {text.left, y, text.right, y + at.lineHeight};
    y += at.lineHeight;
    const SIZE picture{g_card.content.picture.width, g_card.content.picture.height};
    if (picture.cx > 0) {
        y += kGap;
        const int left = (kWidth - picture.cx) / 2;
        at.picture = {left, y, left + picture.cx, y + picture.cy};
        y += picture.cy;
    }
    if (!g_card.content.lines.empty()) y += kGap;
    at.linesTop = y;
    y += at.lineHeight * static_cast<int>(g_card.content.lines.size());
    at.height = y + kMargin;
    return at;
}

void drawText(HDC hdc, const std::string& text, RECT rect, COLORREF colour, UINT format)
{
    SetTextColor(hdc, colour);
    DrawTextA(hdc, text.c_str(), -1, &rect, format | DT_NOPREFIX);
}

void drawPicture(HDC hdc, const RECT& at)
{
    const card::Picture& picture = g_card.content.picture;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(hdc, at.left, at.top, picture.width, picture.height, 0, 0, 0, picture.height,
                      picture.pixels.data(), &info, DIB_RGB_COLORS);
}

void drawCard(HDC hdc, const RECT& client)
{
    const win::ScopedBrush ground(CreateSolidBrush(kBackground));
    const win::ScopedBrush border(CreateSolidBrush(kBorder));
    FillRect(hdc, &client, ground.get());
    FrameRect(hdc, &client, border.get());
    SetBkMode(hdc, TRANSPARENT);
    const Layout& at = g_card.layout;
    {
        win::ScopedSelect font(hdc, g_card.nameFont.get());
        drawText(hdc, g_card.name, at.name, kNameColour, DT_WORDBREAK | DT_EDITCONTROL);
    }
    win::ScopedSelect font(hdc, bodyFont());
    const UINT line = DT_SINGLELINE | DT_END_ELLIPSIS;
    drawText(hdc, stateText(), at.state, g_card.content.loadPlace ? kLoadedColour : kQuietColour, line);
    drawText(hdc, sizeLine(), at.size, kQuietColour, line);
    if (g_card.content.picture.width > 0) drawPicture(hdc, at.picture);
    RECT words = {kMargin, at.linesTop, kWidth - kMargin, at.linesTop + at.lineHeight};
    for (const std::string& text : g_card.content.lines) {
        drawText(hdc, text, words, kWordsColour, line);
        OffsetRect(&words, 0, at.lineHeight);
    }
}

// Beside the main window, on the side with room (the right one first),
// level with the entry and inside the screen's work area.
POINT placeBeside(const RECT& row, int height)
{
    RECT window;
    GetWindowRect(mainWindow(), &window);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoA(MonitorFromRect(&window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    POINT at{window.right + kGap, row.top - kMargin};
    if (at.x + kWidth > work.right) at.x = window.left - kGap - kWidth;
    if (at.x < work.left) at.x = work.left;
    if (at.y + height > work.bottom) at.y = work.bottom - height;
    if (at.y < work.top) at.y = work.top;
    return at;
}

// Sizes the card to what it holds and shows it, without activating it.
void present()
{
    {
        const win::ScopedGetDC screen(nullptr);
        g_card.layout = layOut(screen.get());
    }
    const int height = g_card.layout.height;
    const POINT at = placeBeside(g_card.row, height);
    SetWindowPos(g_card.hwnd, HWND_TOPMOST, at.x, at.y, kWidth, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(g_card.hwnd, nullptr, FALSE);
}

// --- message handlers ---

// Drawn off-screen first, so the card never flickers when it fills in.
LRESULT onPaint(HWND hwnd)
{
    const win::ScopedPaint paint(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    const win::ScopedMemDC memory(paint.get());
    const win::ScopedBitmap canvas(CreateCompatibleBitmap(paint.get(), client.right, client.bottom));
    {
        const win::ScopedSelect select(memory.get(), canvas.get());
        drawCard(memory.get(), client);
        BitBlt(paint.get(), 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
    }
    return 0;
}

// A finding of an older card is dropped: the worker finds nothing to hand
// over for another generation.
LRESULT onFound(WPARAM generation, LPARAM what)
{
    if (!g_card.worker || generation != g_card.generation) return 0;
    if (what == card::ContentFound && g_card.worker->takeContent(g_card.generation, &g_card.content)) {
        g_card.contentKnown = true;
        KillTimer(g_card.hwnd, kLateTimer);
        if (g_card.wanted) present();
    }
    if (what == card::SizeFound && g_card.worker->takeSize(g_card.generation, &g_card.size)) {
        g_card.sizeKnown = true;
        if (IsWindowVisible(g_card.hwnd)) present();
    }
    return 0;
}

LRESULT onLateTimer()
{
    KillTimer(g_card.hwnd, kLateTimer);
    if (g_card.wanted) present();
    return 0;
}

// Another program became active: the card goes with the focus.
LRESULT onActivateApp(WPARAM active)
{
    if (!active) hideMapCard();
    return 0;
}

// Goes with the main window, which owns it: the worker is stopped and
// waited for while the window still exists to be posted to.
LRESULT onDestroy()
{
    g_card.worker.reset();
    g_card.nameFont.reset();
    g_card.content = card::MapContent();
    g_card.generation = 0;
    g_card.hwnd = nullptr;
    return 0;
}

LRESULT CALLBACK cardProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:         return onPaint(hwnd);
    case WM_ERASEBKGND:    return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case kFoundMessage:    return onFound(wParam, lParam);
    case WM_TIMER:         return wParam == kLateTimer ? onLateTimer() : 0;
    case WM_ACTIVATEAPP:   return onActivateApp(wParam);
    case WM_DESTROY:       return onDestroy();
    default:               return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

bool makeCard()
{
    if (g_card.hwnd) return true;
    if (!mainWindow() || !win::registerClass({kCardClass, cardProc, CS_DROPSHADOW})) return false;
    // Owned by the main window: above it, gone with it, no taskbar button.
    g_card.hwnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST, kCardClass, "", WS_POPUP,
                                  0, 0, kWidth, kWidth, mainWindow(), nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!g_card.hwnd) return false;
    LOGFONTA bold{};
    GetObjectA(bodyFont(), sizeof(bold), &bold);
    bold.lfWeight = FW_BOLD;
    g_card.nameFont.reset(CreateFontIndirectA(&bold));
    g_card.worker = std::make_unique<card::CardWorker>(g_card.hwnd, kFoundMessage, loadPlace);
    return true;
}

}  // namespace

void prepareMapCard(const std::string& mapName)
{
    if (!makeCard() || (g_card.generation && g_card.name == mapName)) return;
    hideMapCard();
    g_card.name = mapName;
    SetWindowTextA(g_card.hwnd, mapName.c_str());
    card::CardJob job;
    if (!listedLibrary().empty()) job.mapFolder = paths::join(listedLibrary(), mapName);
    job.mapName = mapName;
    job.gameFolder = gameDir;
    job.background = kBackground;
    g_card.generation = g_card.worker->start(std::move(job));
}

void showMapCard(const std::string& mapName, const RECT& row)
{
    if (g_card.wanted && g_card.name == mapName && EqualRect(&g_card.row, &row)) return;
    prepareMapCard(mapName);
    if (!g_card.generation) return;
    g_card.wanted = true;
    g_card.row = row;
    if (g_card.contentKnown) present();
    else SetTimer(g_card.hwnd, kLateTimer, kLateMs, nullptr);
}

void hideMapCard()
{
    if (!g_card.hwnd) return;
    g_card.worker->cancel();
    KillTimer(g_card.hwnd, kLateTimer);
    ShowWindow(g_card.hwnd, SW_HIDE);
    g_card.generation = 0;
    g_card.wanted = g_card.contentKnown = g_card.sizeKnown = false;
    g_card.content = card::MapContent();  // the picture's pixels go now
    g_card.size = card::FolderSize();
}

MapCardView mapCardView()
{
    MapCardView view;
    view.window = g_card.hwnd;
    if (!g_card.hwnd || !IsWindowVisible(g_card.hwnd)) return view;
    view.shown = true;
    view.name = g_card.name;
    view.state = stateText();
    view.size = sizeLine();
    view.lines = g_card.content.lines;
    view.picture = {g_card.content.picture.width, g_card.content.picture.height};
    return view;
}

}  // namespace ui
