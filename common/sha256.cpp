#include "common/sha256.h"

#include <bcrypt.h>

#include <climits>
#include <string>

// bcrypt.dll is loaded when the first digest is made, not with the
// program: under Wine, loading it starts the system's TLS library, which
// cost every start of the program 5 to 15 ms before its window could show,
// though most runs never hash anything. It is loaded from the system
// folder by its full path, so no file of that name beside the program can
// stand in for it.

namespace win {

namespace {

// The CNG calls that a hash makes.
struct Cng {
    decltype(&BCryptOpenAlgorithmProvider) openAlgorithmProvider = nullptr;
    decltype(&BCryptGetProperty) getProperty = nullptr;
    decltype(&BCryptCloseAlgorithmProvider) closeAlgorithmProvider = nullptr;
    decltype(&BCryptCreateHash) createHash = nullptr;
    decltype(&BCryptHashData) hashData = nullptr;
    decltype(&BCryptFinishHash) finishHash = nullptr;
    decltype(&BCryptDestroyHash) destroyHash = nullptr;
};

struct Provider {
    Cng cng;
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    DWORD objectSize = 0;
    DWORD error = 0;  // why there is no algorithm
};

INIT_ONCE g_providerOnce = INIT_ONCE_STATIC_INIT;
Provider g_provider;
volatile LONG g_fault = 0;

template <typename Function>
bool lookUp(HMODULE dll, const char* name, Function* function)
{
    *function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(dll, name)));
    return *function != nullptr;
}

// All or nothing: a partial table is never kept. 0, or the Windows error.
DWORD loadCng(Cng* cng)
{
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return length ? ERROR_BUFFER_OVERFLOW : GetLastError();
    const HMODULE dll = LoadLibraryA((std::string(folder, length) + "\\bcrypt.dll").c_str());
    if (!dll) return GetLastError();
    Cng found;
    if (lookUp(dll, "BCryptOpenAlgorithmProvider", &found.openAlgorithmProvider) &&
        lookUp(dll, "BCryptGetProperty", &found.getProperty) &&
        lookUp(dll, "BCryptCloseAlgorithmProvider", &found.closeAlgorithmProvider) &&
        lookUp(dll, "BCryptCreateHash", &found.createHash) && lookUp(dll, "BCryptHashData", &found.hashData) &&
        lookUp(dll, "BCryptFinishHash", &found.finishHash) && lookUp(dll, "BCryptDestroyHash", &found.destroyHash)) {
        *cng = found;
        return 0;
    }
    FreeLibrary(dll);
    return ERROR_PROC_NOT_FOUND;
}

// The library and the provider are kept for the life of the process: every
// hash in every thread uses them, and the system closes them with the
// process. Done once even when it fails: a system without SHA-256 will not
// gain it later.
BOOL CALLBACK openProvider(PINIT_ONCE, PVOID, PVOID*)
{
    Cng cng;
    if ((g_provider.error = loadCng(&cng))) return TRUE;
    g_provider.error = ERROR_NOT_SUPPORTED;
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(cng.openAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) return TRUE;
    // Windows 7 cannot allocate the hash object itself: its size is asked.
    DWORD objectSize = 0, got = 0;
    if (!BCRYPT_SUCCESS(cng.getProperty(algorithm, BCRYPT_OBJECT_LENGTH, reinterpret_cast<PUCHAR>(&objectSize),
                                        sizeof objectSize, &got, 0)) ||
        got != sizeof objectSize || !objectSize) {
        cng.closeAlgorithmProvider(algorithm, 0);
        return TRUE;
    }
    g_provider.cng = cng;
    g_provider.algorithm = algorithm;
    g_provider.objectSize = objectSize;
    g_provider.error = 0;
    return TRUE;
}

const Provider& provider()
{
    InitOnceExecuteOnce(&g_providerOnce, openProvider, nullptr, nullptr);
    return g_provider;
}

}  // namespace

DWORD sha256Unavailable()
{
    if (const DWORD fault = static_cast<DWORD>(g_fault)) return fault;
    return provider().error;
}

void setSha256Fault(DWORD error) { InterlockedExchange(&g_fault, static_cast<LONG>(error)); }

Sha256::Sha256()
{
    if (g_fault) return;
    const Provider& p = provider();
    if (!p.algorithm) return;
    object_.resize(p.objectSize);
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (!BCRYPT_SUCCESS(p.cng.createHash(p.algorithm, &hash, object_.data(), p.objectSize, nullptr, 0, 0))) return;
    hash_.reset(hash);
    open_ = true;
}

// Only a hash that was made reaches here, so the table is there.
void Sha256::destroyHash(void* hash)
{
    provider().cng.destroyHash(hash);
}

void Sha256::add(const void* bytes, std::size_t size)
{
    auto* p = static_cast<const unsigned char*>(bytes);
    // BCryptHashData takes a ULONG count; larger blocks go in parts.
    while (open_ && size) {
        const ULONG part = size > ULONG_MAX ? ULONG_MAX : static_cast<ULONG>(size);
        open_ = BCRYPT_SUCCESS(provider().cng.hashData(hash_.get(), const_cast<PUCHAR>(p), part, 0));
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
    if (!BCRYPT_SUCCESS(provider().cng.finishHash(hash_.get(), digest, kSize, 0))) return false;
    for (std::size_t i = 0; i < kSize; ++i) out[i] = digest[i];
    return true;
}

}  // namespace win
