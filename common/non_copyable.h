// The one way a class that owns something (a handle, a thread, a lock, a
// folder) says it cannot be copied: it derives from NonCopyable. Copying
// is deleted, and with it the moves that the compiler would otherwise
// write; a class that can be moved declares its own moves.
#pragma once

class NonCopyable {
public:
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;

protected:
    NonCopyable() = default;
    ~NonCopyable() = default;
};
