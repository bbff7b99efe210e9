// Wall-clock timing with the performance counter, and the median of runs.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

namespace bench {

class Stopwatch {
public:
    // The clock starts when the object is built, so a Stopwatch measures from its own
    // construction.
    Stopwatch() { QueryPerformanceCounter(&start_); }
    double elapsedMs() const
    {
        LARGE_INTEGER now, frequency;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        return 1000.0 * static_cast<double>(now.QuadPart - start_.QuadPart) /
               static_cast<double>(frequency.QuadPart);
    }

private:
    LARGE_INTEGER start_;
};

// Takes the vector by value, so the sort leaves the caller's values in their order.
inline double median(std::vector<double> values)
{
    // No runs gives 0 rather than reading an empty vector.
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    // For {4, 1, 3, 2}, sorting gives 1 2 3 4 and mid is 2, so the result is (2 + 3) / 2 = 2.5.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace bench
