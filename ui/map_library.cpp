#include "ui/map_library.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "archive/map_unpack.h"
#include "common/folder_listing.h"
#include "common/non_copyable.h"
#include "common/scoped_win.h"
#include "ui/folder_settings.h"
#include "ui/main_window.h"
#include "ui/map_list.h"
#include "ui/record_store_name.h"

namespace ui {

namespace {

std::string g_listedLibrary;

// Holds the list's drawing while it fills, so a large library is not
// redrawn entry by entry.
class ScopedNoRedraw : NonCopyable {
public:
    explicit ScopedNoRedraw(HWND hwnd) : hwnd_(hwnd) { SendMessageA(hwnd_, WM_SETREDRAW, FALSE, 0); }
    ~ScopedNoRedraw()
    {
        SendMessageA(hwnd_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(hwnd_, nullptr, TRUE);
    }

private:
    HWND hwnd_;
};

// Calls visit(const char* name) for every map of `library`, in the file
// system's order.
template <typename Visit>
void forEachMap(const std::string& library, Visit visit)
{
    RecordStoreFilter store(library);
    files::forEachEntry(library + "\\*", [&store, &visit](const WIN32_FIND_DATAA& entry) {
        if (!files::isFolder(entry)) return;
        // A map being added is unpacked or copied in a work folder of the
        // library; it is listed once it has its name.
        if (archive::isUnpackWorkFolder(entry.cFileName)) return;
        // A library that is also the game folder holds the install record's
        // store, which no map command may touch.
        if (store.isStore(entry.cFileName)) return;
        visit(entry.cFileName);
    });
}

// One listing of a library run on a worker thread. The names are the
// worker's until the thread has ended; whoever goes first waits for it.
struct Prefetch : NonCopyable {
    explicit Prefetch(std::string folder) : library(std::move(folder)) {}
    ~Prefetch() { finish(); }
    void finish()
    {
        if (thread.valid()) WaitForSingleObject(thread.get(), INFINITE);
        thread.reset();
    }

    const std::string library;
    std::vector<std::string> names;
    win::ScopedHandle thread;
};

std::unique_ptr<Prefetch> g_prefetch;

DWORD WINAPI listOnWorker(void* context)
{
    Prefetch& prefetch = *static_cast<Prefetch*>(context);
    forEachMap(prefetch.library, [&prefetch](const char* name) { prefetch.names.emplace_back(name); });
    return 0;
}

}  // namespace

void prefetchMapList()
{
    g_prefetch.reset();
    if (mapDir.empty()) return;
    auto prefetch = std::make_unique<Prefetch>(mapDir);
    prefetch->thread.reset(CreateThread(nullptr, 0, listOnWorker, prefetch.get(), 0, nullptr));
    // Without a worker the refresh lists the library itself.
    if (prefetch->thread.valid()) g_prefetch = std::move(prefetch);
}

void refreshMapList()
{
    ScopedNoRedraw noRedraw(control(Role::mapList));
    maplist::clear();
    g_listedLibrary = mapDir;
    // A prefetch serves one refresh, and only of the folder it listed.
    const std::unique_ptr<Prefetch> prefetch = std::move(g_prefetch);
    if (prefetch) prefetch->finish();
    // No library chosen means no maps: "\*" would list the drive's root.
    if (g_listedLibrary.empty()) return;

    if (prefetch && prefetch->library == g_listedLibrary) {
        for (const std::string& name : prefetch->names) maplist::add(name);
    } else {
        forEachMap(g_listedLibrary, [](const char* name) { maplist::add(name); });
    }
    if (maplist::count() > 0) maplist::select(0);
}

const std::string& listedLibrary() { return g_listedLibrary; }

}  // namespace ui
