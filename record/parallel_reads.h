// Work on many files spread over the system's thread pool: reading many
// small files is mostly waiting on the system, so a few readers at once
// finish sooner than one. Each reader gets read buffers of its own.
#pragma once

#include <cstddef>
#include <functional>

#include "record/read_buffers.h"

namespace record {

// Runs work(i, buffers) for every i below count, on the calling thread and
// up to seven pool threads (three for each processor), and returns when
// all are done. `work` must be safe to run for different i at once.
void forEachInParallel(std::size_t count, const std::function<void(std::size_t, ReadBuffers&)>& work);

}  // namespace record
