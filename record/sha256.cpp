#include "record/sha256.h"

#include <climits>

// bcrypt is linked rather than looked up at run time: the program needs
// Windows 7 (WINVER), where bcrypt.dll is always there, so a look-up would
// only add a failure path that no supported system takes.

namespace record {

namespace {

struct Provider {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    DWORD objectSize = 0;
};

INIT_ONCE g_providerOnce = INIT_ONCE_STATIC_INIT;
Provider g_provider;

// Kept open for the life of the process: every fingerprint in every thread
// uses it, and the system closes it with the process. Done once even when
// it fails: a system without SHA-256 will not gain it later.
BOOL CALLBACK openProvider(PINIT_ONCE, PVOID, PVOID*)
{
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) return TRUE;
    // Windows 7 cannot allocate the hash object itself: its size is asked.
    DWORD objectSize = 0, got = 0;
    if (!BCRYPT_SUCCESS(BCryptGetProperty(algorithm, BCRYPT_OBJECT_LENGTH, reinterpret_cast<PUCHAR>(&objectSize),
                                          sizeof objectSize, &got, 0)) ||
        got != sizeof objectSize || !objectSize) {
        BCryptCloseAlgorithmProvider(algorithm, 0);
        return TRUE;
    }
    g_provider.algorithm = algorithm;
    g_provider.objectSize = objectSize;
    return TRUE;
}

const Provider& provider()
{
    InitOnceExecuteOnce(&g_providerOnce, openProvider, nullptr, nullptr);
    return g_provider;
}

}  // namespace

Sha256::Sha256()
{
    const Provider& p = provider();
    if (!p.algorithm) return;
    object_.resize(p.objectSize);
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (!BCRYPT_SUCCESS(BCryptCreateHash(p.algorithm, &hash, object_.data(), p.objectSize, nullptr, 0, 0))) return;
    hash_.reset(hash);
    open_ = true;
}

void Sha256::add(const void* bytes, std::size_t size)
{
    auto* p = static_cast<const unsigned char*>(bytes);
    // BCryptHashData takes a ULONG count; larger blocks go in parts.
    while (open_ && size) {
        const ULONG part = size > ULONG_MAX ? ULONG_MAX : static_cast<ULONG>(size);
        open_ = BCRYPT_SUCCESS(BCryptHashData(hash_.get(), const_cast<PUCHAR>(p), part, 0));
        p += part;
        size -= part;
    }
}

bool Sha256::finish(unsigned char (&out)[kSize])
{
    if (!open_) return false;
    // CNG takes no more data after the finish, whatever it returns.
    open_ = false;
    unsigned char digest[kSize];
    if (!BCRYPT_SUCCESS(BCryptFinishHash(hash_.get(), digest, kSize, 0))) return false;
    for (std::size_t i = 0; i < kSize; ++i) out[i] = digest[i];
    return true;
}

}  // namespace record
