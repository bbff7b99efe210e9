// RAII for a COM interface pointer: released once, when the guard goes.
#pragma once

#include <unknwn.h>

#include "common/non_copyable.h"

namespace win {

template <class Interface>
class ScopedComPtr : NonCopyable {
public:
    ScopedComPtr() = default;
    ~ScopedComPtr()
    {
        if (pointer_) pointer_->Release();
    }
    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // Where a creating call writes the pointer; only for an empty guard.
    void** out() { return reinterpret_cast<void**>(&pointer_); }

private:
    Interface* pointer_ = nullptr;
};

}  // namespace win
