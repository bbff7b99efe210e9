// SHA-256 through the system's cryptography (CNG, bcrypt.dll). bcrypt.dll
// is loaded and the algorithm provider opened once for the process, on
// first use from any thread, and both are kept until the process ends; each
// Sha256 owns one hash object of it and its memory. <bcrypt.h> stays in
// sha256.cpp: whoever hashes needs none of its names.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

#include "common/non_copyable.h"
#include "common/scoped_win.h"

namespace win {

class Sha256 : NonCopyable {
public:
    static constexpr std::size_t kSize = 32;

    // Starts a hash; when the system gives none, finish() says so.
    Sha256();

    void add(const void* bytes, std::size_t size);

    // The digest of everything added; false when the system could not
    // make one (then `out` is unchanged). A hash is finished only once.
    bool finish(unsigned char (&out)[kSize]);

private:
    // A BCRYPT_HASH_HANDLE, which <bcrypt.h> defines as a void pointer.
    static void destroyHash(void* hash);
    using ScopedHash = Scoped<void*, destroyHash>;

    std::vector<unsigned char> object_;  // the hash object's memory, which CNG uses but does not own
    ScopedHash hash_;                    // declared after object_: destroyed before its memory goes
    bool open_ = false;  // started, not failed, not finished: takes bytes
};

// 0 when the system makes SHA-256 digests, else the Windows error of why it
// cannot (bcrypt.dll not loadable, SHA-256 not offered). Without them no
// record can be checked, and no new one could vouch for anything.
DWORD sha256Unavailable();

// Test seam: makes the system's SHA-256 look unavailable for `error`
// (0: as the system has it). Set while no hash is being made.
void setSha256Fault(DWORD error);

}  // namespace win
