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

}  // namespace

// One listing of a library run on a worker thread. The names are the
// worker's until the thread has ended; whoever goes first waits for it.
struct EarlyMapListing::Worker : NonCopyable {
    explicit Worker(std::string folder) : library(std::move(folder)) {}
    ~Worker() { finish(); }
    void finish()
    {
        if (thread.valid()) WaitForSingleObject(thread.get(), INFINITE);
        thread.reset();
    }

    const std::string library;
    std::vector<std::string> names;
    win::ScopedHandle thread;
};

namespace {

// The early listing that the next refresh may take; null once taken.
EarlyMapListing::Worker* g_early = nullptr;

DWORD WINAPI listOnWorker(void* context)
{
    EarlyMapListing::Worker& worker = *static_cast<EarlyMapListing::Worker*>(context);
    forEachMap(worker.library, [&worker](const char* name) { worker.names.emplace_back(name); });
    return 0;
}

}  // namespace

EarlyMapListing::EarlyMapListing(std::string library)
{
    if (library.empty() || g_early) return;
    auto worker = std::make_unique<Worker>(std::move(library));
    worker->thread.reset(CreateThread(nullptr, 0, listOnWorker, worker.get(), 0, nullptr));
    // Without a worker the refresh lists the library itself.
    if (!worker->thread.valid()) return;
    worker_ = std::move(worker);
    g_early = worker_.get();
}

EarlyMapListing::~EarlyMapListing()
{
    if (g_early && g_early == worker_.get()) g_early = nullptr;
}

void refreshMapList()
{
    ScopedNoRedraw noRedraw(control(Role::mapList));
    maplist::clear();
    g_listedLibrary = mapDir;
    // An early listing serves one refresh, and only of the folder it listed.
    EarlyMapListing::Worker* const early = g_early;
    g_early = nullptr;
    if (early) early->finish();
    // No library chosen means no maps: "\*" would list the drive's root.
    if (g_listedLibrary.empty()) return;

    if (early && early->library == g_listedLibrary) {
        for (const std::string& name : early->names) maplist::add(name);
    } else {
        forEachMap(g_listedLibrary, [](const char* name) { maplist::add(name); });
    }
    if (maplist::count() > 0) maplist::select(0);
}

const std::string& listedLibrary() { return g_listedLibrary; }

}  // namespace ui
