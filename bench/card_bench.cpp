// The map card with a large preview picture: from the system's hover (the
// mouse has rested on the map for the hover time) to the card shown with
// its picture, against GDI+ decoding the same JPEG and drawing it at the
// card's size on its own.
#include "benches.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "card/picture.h"
#include "live_window.h"
#include "skin/gdiplus_flat.h"
#include "stopwatch.h"
#include "support/files.h"
#include "support/gdiplus_tools.h"
#include "support/pump.h"
#include "ui/commands/folder_settings.h"
#include "ui/list/map_card.h"
#include "ui/list/map_library.h"
#include "ui/list/map_list.h"
#include "ui/window/main_window.h"

namespace bench {

namespace {

using testing_support::pumpThroughFilterFor;

// A photo-like picture: smooth colour with grain, which JPEG compresses
// about as it does a real screenshot of a game map.
std::vector<unsigned char> grainyJpeg(int width, int height)
{
    testing_support::Pixels pixels(width, height);
    unsigned seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int grain = static_cast<int>((seed >> 16) & 0x3F) - 32;
            const auto channel = [grain](int base) { return static_cast<unsigned>(std::min(255, std::max(0, base + grain))); };
            pixels.set(x, y, 0xFF000000u | channel(x * 255 / width) << 16 | channel(y * 255 / height) << 8 |
                                 channel(128));
        }
    }
    return testing_support::encodeImage(pixels, L"image/jpeg");
}

// GDI+ alone: the file decoded and drawn into a 200 x 150 bitmap with its
// defaults, the plain way to show a picture at the card's size.
double gdiplusAloneMs(const std::string& path)
{
    namespace gp = Gdiplus::DllExports;
    std::wstring wide(path.size() + 1, L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], static_cast<int>(wide.size())) - 1));
    const Stopwatch clock;
    Gdiplus::GpImage* image = nullptr;
    if (gp::GdipLoadImageFromFile(wide.c_str(), &image) != Gdiplus::Ok) return -1;
    const skin::ScopedGpImage owned(image);
    Gdiplus::GpBitmap* target = nullptr;
    gp::GdipCreateBitmapFromScan0(card::kPictureBoxWidth, card::kPictureBoxHeight, 0, PixelFormat32bppARGB,
                                  nullptr, &target);
    const skin::ScopedGpImage targetOwned(target);
    Gdiplus::GpGraphics* graphics = nullptr;
    gp::GdipGetImageGraphicsContext(target, &graphics);
    gp::GdipDrawImageRectI(graphics, image, 0, 0, card::kPictureBoxWidth, card::kPictureBoxHeight);
    gp::GdipDeleteGraphics(graphics);
    return clock.elapsedMs();
}

struct CardTimes {
    double fromHover = -1;  // from the system's hover message to the card with its picture
    double fromRest = -1;   // from the pointer's arrival on the entry
};

// The pointer comes onto the entry and rests there; the system sends the
// hover after its hover time, as it does for a player. -1s when the card
// did not show its picture within ten seconds.
CardTimes restOn(HWND list, int row)
{
    RECT rect;
    SendMessageA(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    POINT at = {rect.left + 8, (rect.top + rect.bottom) / 2}, screen = at;
    ClientToScreen(list, &screen);
    CardTimes times;
    const Stopwatch clock;
    SetCursorPos(screen.x, screen.y);
    SendMessageA(list, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    double hover = -1;
    while (clock.elapsedMs() < 10000) {
        const ui::MapCardView view = ui::mapCardView();
        if (hover >= 0 && view.shown && view.picture.cx > 0) {
            times.fromRest = clock.elapsedMs();
            times.fromHover = times.fromRest - hover;
            return times;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_MOUSEHOVER && msg.hwnd == list && hover < 0) hover = clock.elapsedMs();
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return times;
}

// The pointer leaves the list for the window's background and the card
// goes; the next rest starts afresh.
void leave(HWND list)
{
    POINT away = {5, 260};
    ClientToScreen(ui::mainWindow(), &away);
    SetCursorPos(away.x, away.y);
    SendMessageA(list, WM_MOUSELEAVE, 0, 0);
    pumpThroughFilterFor(100);
}

}  // namespace

int makeJpegBench(const std::string& path, double megabytes)
{
    testing_support::GdiplusSession gdiplus;
    // Grain makes the size follow the pixel count closely: one try at a
    // guess, then one at the corrected size.
    int width = 1600, height = 1200;
    std::vector<unsigned char> bytes = grainyJpeg(width, height);
    const double scale = std::sqrt(megabytes * 1024 * 1024 / static_cast<double>(bytes.size() ? bytes.size() : 1));
    width = static_cast<int>(width * scale) / 8 * 8;
    height = width * 3 / 4;
    bytes = grainyJpeg(width, height);
    if (bytes.empty()) return 1;
    testing_support::writeFile(path, std::string(bytes.begin(), bytes.end()));
    std::printf("%d %d %zu\n", width, height, bytes.size());
    return 0;
}

int cardBench(const std::string& library, const std::string& mapName, const std::string& jpeg, int runs)
{
    if (!openLiveWindow()) return 1;
    ui::mapDir = library;
    ui::refreshMapList();
    const int row = ui::maplist::find(mapName);
    const HWND list = ui::control(ui::Role::mapList);
    if (row < 0) {
        std::fprintf(stderr, "qmbench: the map %s is not listed\n", mapName.c_str());
        closeLiveWindow();
        return 1;
    }
    SetForegroundWindow(ui::mainWindow());
    SetFocus(list);
    leave(list);
    UINT hoverTime = 0;
    SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &hoverTime, 0);
    const CardTimes first = restOn(list, row);
    std::vector<double> fromHover, fromRest, alone, pictureAlone;
    for (int i = 0; i < runs; ++i) {
        leave(list);
        const CardTimes times = restOn(list, row);
        fromHover.push_back(times.fromHover);
        fromRest.push_back(times.fromRest);
        alone.push_back(gdiplusAloneMs(jpeg));
        const Stopwatch clock;
        card::loadPicture(jpeg, 0);
        pictureAlone.push_back(clock.elapsedMs());
    }
    closeLiveWindow();
    const double card = median(fromHover), baseline = median(alone);
    std::printf("map card of a map with a 2 MB JPEG preview, from the hover to the card shown with its picture:"
                " %.1f ms vs GDI+ decoding the same JPEG and drawing it at 200x150 alone %.1f ms = %.2fx"
                " (goal: card <= 100 ms after the hover; median of %d; the process's first card %.1f ms)\n",
                card, baseline, baseline > 0 ? card / baseline : 0.0, runs, first.fromHover);
    std::printf("  from the pointer's arrival on the entry (the system's hover time %u ms, spent reading the map):"
                " %.1f ms, the first card %.1f ms; the card's reading, decoding and scaling of the picture alone"
                " (card::loadPicture): %.1f ms\n",
                hoverTime, median(fromRest), first.fromRest, median(pictureAlone));
    return card < 0 ? 1 : 0;
}

}  // namespace bench
