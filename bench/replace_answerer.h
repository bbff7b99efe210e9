// Answers the shell's replace questions during a timed copy, the same way
// on both sides of a figure: every "确认覆盖文件" dialog of this process gets
// "Yes to all" as soon as it shows.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "common/non_copyable.h"

namespace bench {

class ReplaceAnswerer : NonCopyable {
public:
    ReplaceAnswerer();
    ~ReplaceAnswerer();

    // Stops watching; the replace questions answered.
    int stop();
    // Dialogs that were not a replace question (cancelled, so that a
    // failing copy cannot hang the run).
    int others() const { return others_; }

private:
    void watch();

    std::atomic<bool> stop_{false};
    int answered_ = 0;
    int others_ = 0;
    std::vector<HWND> seen_;
    std::thread thread_;
};

}  // namespace bench
