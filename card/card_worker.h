// The card's worker: what a map's card shows beside its name is found on a
// thread of its own, so a slow disk or a map of a million files never holds
// the window up. One job at a time; a newer job, or cancel(), makes the one
// in progress stop at its next step and its findings be dropped.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "card/folder_size.h"
#include "card/picture.h"
#include "common/non_copyable.h"
#include "common/thread_pool.h"

namespace card {

// What the card shows of a map besides its name and size, found first.
struct MapContent {
    int loadPlace = 0;  // place in the load order, from 1; 0 when not loaded
    std::vector<std::string> lines;
    Picture picture;
};

struct CardJob {
    std::string mapFolder;  // empty: nothing of the map's own is read
    std::string mapName;
    std::string gameFolder;
    COLORREF background = 0;  // under a picture's transparent parts
};

// The worker tells the window by posting `message` with the job's
// generation (wParam) and what is ready (lParam, a Found value); the window
// then takes it. A post for an older generation finds nothing to take.
enum Found : LPARAM { ContentFound = 1, SizeFound = 2 };

class CardWorker : NonCopyable {
public:
    // Reads a map's place in the install record's load order of a game
    // folder; runs on the worker's thread.
    using LoadPlaceReader = int (*)(const std::string& gameFolder, const std::string& mapName);

    CardWorker(HWND window, UINT message, LoadPlaceReader readLoadPlace);
    // Cancels and waits until the worker's thread has let go of the job.
    ~CardWorker();

    // Starts `job` in place of any other; its generation.
    unsigned start(CardJob job);
    // Drops the job in progress and anything found for it.
    void cancel();

    // What was found for `generation`, moved out; false when nothing is
    // (or no longer) there.
    bool takeContent(unsigned generation, MapContent* content);
    bool takeSize(unsigned generation, FolderSize* size);

private:
    static void run(void* self);
    void runJob();
    // Keeps a finding when its generation is still current and tells the
    // window.
    template <typename T>
    void deliver(unsigned generation, T& finding, T& slot, unsigned& slotGeneration, Found what);

    HWND window_;
    UINT message_;
    LoadPlaceReader readLoadPlace_;
    std::atomic<unsigned> generation_{0};
    SRWLOCK lock_ = SRWLOCK_INIT;  // guards everything below
    CardJob job_;
    bool jobTaken_ = true;
    MapContent content_;
    unsigned contentGeneration_ = 0;
    FolderSize size_;
    unsigned sizeGeneration_ = 0;
    // Last: it goes first, waiting for the thread that uses the rest.
    win::PoolWork work_;
};

}  // namespace card
