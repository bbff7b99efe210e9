#include "card/card_worker.h"

#include <utility>

#include "card/description.h"
#include "card/map_files.h"
#include "common/scoped_win.h"

namespace card {

// One thread at most: jobs run one after the other, never side by side.
CardWorker::CardWorker(HWND window, UINT message, LoadPlaceReader readLoadPlace)
    : window_(window), message_(message), readLoadPlace_(readLoadPlace), work_(run, this, 1)
{
}

CardWorker::~CardWorker() { cancel(); }

unsigned CardWorker::start(CardJob job)
{
    unsigned generation;
    {
        win::ScopedSrwExclusive locked(lock_);
        generation = ++generation_;
        job_ = std::move(job);
        jobTaken_ = false;
    }
    if (work_.valid()) work_.submit();
    else runJob();  // no pool from the system: slower, but the card still comes
    return generation;
}

void CardWorker::cancel()
{
    win::ScopedSrwExclusive locked(lock_);
    ++generation_;
    jobTaken_ = true;
    content_ = MapContent();
    size_ = FolderSize();
}

bool CardWorker::takeContent(unsigned generation, MapContent* content)
{
    win::ScopedSrwExclusive locked(lock_);
    if (contentGeneration_ != generation || generation != generation_) return false;
    *content = std::move(content_);
    contentGeneration_ = 0;
    return true;
}

bool CardWorker::takeSize(unsigned generation, FolderSize* size)
{
    win::ScopedSrwExclusive locked(lock_);
    if (sizeGeneration_ != generation || generation != generation_) return false;
    *size = size_;
    sizeGeneration_ = 0;
    return true;
}

void CardWorker::run(void* self) { static_cast<CardWorker*>(self)->runJob(); }

template <typename T>
void CardWorker::deliver(unsigned generation, T& finding, T& slot, unsigned& slotGeneration, Found what)
{
    {
        win::ScopedSrwExclusive locked(lock_);
        if (generation != generation_) return;
        slot = std::move(finding);
        slotGeneration = generation;
    }
    PostMessageA(window_, message_, generation, what);
}

void CardWorker::runJob()
{
    CardJob job;
    unsigned generation;
    {
        // Every start submits a run, but only the newest job is worth one.
        win::ScopedSrwExclusive locked(lock_);
        if (jobTaken_) return;
        jobTaken_ = true;
        job = job_;
        generation = generation_;
    }
    const StopSign stop{&generation_, generation};
    // The words and the picture come first: they are quick, and the card
    // waits for them; the count may take long and fills in later.
    MapContent content;
    if (readLoadPlace_ && !job.gameFolder.empty()) content.loadPlace = readLoadPlace_(job.gameFolder, job.mapName);
    if (!job.mapFolder.empty() && !stop.raised()) {
        const MapFiles files = findMapFiles(job.mapFolder);
        if (!files.description.empty()) content.lines = readDescription(job.mapFolder + "\\" + files.description);
        if (!files.picture.empty() && !stop.raised())
            content.picture = loadPicture(job.mapFolder + "\\" + files.picture, job.background);
    }
    deliver(generation, content, content_, contentGeneration_, ContentFound);
    if (stop.raised()) return;
    FolderSize size;
    if (!job.mapFolder.empty()) size = measureFolder(job.mapFolder, stop);
    deliver(generation, size, size_, sizeGeneration_, SizeFound);
}

}  // namespace card
