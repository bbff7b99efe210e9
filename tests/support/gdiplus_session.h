// Starts GDI+ for one test and hands the component the time frame
// dimension, as the application does at start-up.
#pragma once

#include <windows.h>

namespace testsupport {

class GdiplusSession {
public:
    GdiplusSession();
    ~GdiplusSession();
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    bool started() const { return token_ != 0; }

private:
    ULONG_PTR token_ = 0;
};

// GDI+'s FrameDimensionTime.
extern const GUID kFrameDimensionTime;

}  // namespace testsupport
