// The start-up floor: what every start of the program has to do by its
// design, and nothing of the program's own. The libraries it starts (OLE,
// GDI+, common controls), one bare window, and the eighteen button images
// (six buttons, three states; the two "+" buttons decode their own copies)
// decoded by GDI+ from streams over the same PNG bytes, the first frame
// selected. Then the window is shown.
//   qm_startup_floor [FOLDER]
// With FOLDER, the sub-folders of FOLDER are also listed with
// FindFirstFileA before the window shows: the floor of a start with a map
// library of that size.
#include <windows.h>
#include <commctrl.h>
#include <objidl.h>
#include <gdiplus.h>
#include <ole2.h>

#include <cstring>
#include <string>

#include "res/button_images.h"

namespace {

namespace gp = Gdiplus::DllExports;

// GDI+'s FrameDimensionTime.
constexpr GUID kFrameDimensionTime = {0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};

// In the order the program binds its buttons.
const ByteSpan* const kImages[] = {
    &res::exitNormalImage,   &res::exitOverImage,   &res::exitDownImage,
    &res::loadNormalImage,   &res::loadOverImage,   &res::loadDownImage,
    &res::deleteNormalImage, &res::deleteOverImage, &res::deleteDownImage,
    &res::helpNormalImage,   &res::helpOverImage,   &res::helpDownImage,
    &res::plusNormalImage,   &res::plusOverImage,   &res::plusDownImage,
    &res::plusNormalImage,   &res::plusOverImage,   &res::plusDownImage,
};

// A copy of the bytes in a fixed global block with a stream on it, which
// GDI+ reads. Like the program's images, neither is ever released: GDI+
// may read the stream for as long as the image lives.
Gdiplus::GpImage* decode(const ByteSpan& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes.size);
    if (!block) return nullptr;
    std::memcpy(GlobalLock(block), bytes.data, bytes.size);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, FALSE, &stream))) return nullptr;
    Gdiplus::GpImage* image = nullptr;
    if (gp::GdipLoadImageFromStream(stream, &image) != Gdiplus::Ok) return nullptr;
    gp::GdipImageSelectActiveFrame(image, &kFrameDimensionTime, 0);
    return image;
}

// The command line's one argument, its quotes taken off.
std::string folderArgument(const char* commandLine)
{
    std::string folder = commandLine ? commandLine : "";
    while (!folder.empty() && (folder.back() == ' ' || folder.back() == '"')) folder.pop_back();
    while (!folder.empty() && (folder.front() == ' ' || folder.front() == '"')) folder.erase(0, 1);
    return folder;
}

int countSubFolders(const std::string& folder)
{
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int folders = 0;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ++folders;
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return folders;
}

LRESULT CALLBACK floorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    OleInitialize(nullptr);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    InitCommonControls();

    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = floorProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "QmStartupFloor";
    if (!RegisterClassExA(&wc)) return 1;
    HWND hwnd = CreateWindowExA(0, wc.lpszClassName, "floor", WS_POPUP, 100, 100, 311, 274, nullptr,
                                nullptr, instance, nullptr);
    if (!hwnd) return 1;

    int decoded = 0;
    for (const ByteSpan* image : kImages) decoded += decode(*image) ? 1 : 0;
    if (decoded != static_cast<int>(sizeof(kImages) / sizeof(kImages[0]))) return 1;
    const std::string folder = folderArgument(commandLine);
    if (!folder.empty() && countSubFolders(folder) == 0) return 1;

    ShowWindow(hwnd, SW_SHOW);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
