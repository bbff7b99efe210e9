// Reading the map library into the map list. A map is a sub-folder directly
// inside the library folder; its name is what the list shows.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "common/non_copyable.h"

namespace ui {

// Re-reads mapDir (folder_settings.h) into the list and selects the first entry. The list
// remembers the folder it was read from (see listedLibrary). Unpack work
// folders and the install record's store (record_store_name.h) are no maps
// and are left out.
void refreshMapList();

// Lists a library on a worker thread from its making, for the first
// refreshMapList while it lives. Start-up makes one from the stored library
// before the window, so the listing runs while the window and its controls
// are made and the button images decode. That refresh takes the listing
// (waiting for it if need be) when mapDir then names the same folder;
// otherwise, and for every later refresh, the library is listed anew. Its
// going waits for the worker.
class EarlyMapListing : NonCopyable {
public:
    explicit EarlyMapListing(std::string library);
    ~EarlyMapListing();

    struct Worker;

private:
    std::unique_ptr<Worker> worker_;
};

// The library folder the list's entries were read from at the last refresh;
// empty before the first refresh and after a refresh of an empty mapDir.
// Map commands act on this folder, so they only touch what the user saw.
const std::string& listedLibrary();

}  // namespace ui
