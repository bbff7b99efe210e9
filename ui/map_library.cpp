#include "ui/map_library.h"

#include "app/process_state.h"
#include "common/scoped_win.h"
#include "ui/main_window.h"
#include "ui/map_list.h"

namespace ui {

namespace {

std::string g_listedLibrary;

bool isDotEntry(const char* name)
{
    return lstrcmpA(name, ".") == 0 || lstrcmpA(name, "..") == 0;
}

// Holds the list's drawing while it fills, so a large library is not
// redrawn entry by entry.
class ScopedNoRedraw {
public:
    explicit ScopedNoRedraw(HWND hwnd) : hwnd_(hwnd) { SendMessageA(hwnd_, WM_SETREDRAW, FALSE, 0); }
    ~ScopedNoRedraw()
    {
        SendMessageA(hwnd_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
    ScopedNoRedraw(const ScopedNoRedraw&) = delete;
    ScopedNoRedraw& operator=(const ScopedNoRedraw&) = delete;

private:
    HWND hwnd_;
};

}  // namespace

void refreshMapList()
{
    ScopedNoRedraw noRedraw(control(Role::mapList));
    maplist::clear();
    g_listedLibrary = app::mapDir;
    // No library chosen means no maps: "\*" would list the drive's root.
    if (g_listedLibrary.empty()) return;

    WIN32_FIND_DATAA fd;
    win::ScopedFind find(FindFirstFileA((g_listedLibrary + "\\*").c_str(), &fd));
    if (!find.valid()) return;
    do {
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !isDotEntry(fd.cFileName))
            maplist::add(fd.cFileName);
    } while (FindNextFileA(find.get(), &fd));
    if (maplist::count() > 0) maplist::select(0);
}

const std::string& listedLibrary() { return g_listedLibrary; }

}  // namespace ui
