// RAII for reading the clipboard: the clipboard held open, and a global
// memory block locked while its bytes are read.
#pragma once

#include <windows.h>

#include "common/non_copyable.h"

namespace win {

// OpenClipboard for `owner`, closed again at the end. While one program
// holds the clipboard open no other can, so it is held for as short as
// the read takes.
class ScopedClipboard : NonCopyable {
public:
    explicit ScopedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~ScopedClipboard() { if (open_) CloseClipboard(); }
    bool open() const { return open_; }

private:
    bool open_;
};

// GlobalLock of a block, unlocked at the end; get() is null when the block
// could not be locked.
class ScopedGlobalLock : NonCopyable {
public:
    explicit ScopedGlobalLock(HGLOBAL block) : block_(block), memory_(block ? GlobalLock(block) : nullptr) {}
    ~ScopedGlobalLock() { if (memory_) GlobalUnlock(block_); }
    const void* get() const { return memory_; }
    SIZE_T size() const { return memory_ ? GlobalSize(block_) : 0; }

private:
    HGLOBAL block_;
    void* memory_;
};

}  // namespace win
