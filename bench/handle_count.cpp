/*
 * Counts the kernel handles this process holds. It asks the system's per-process count first. When
 * that call fails or reads zero, it falls back to the system-wide handle table from
 * NtQuerySystemInformation and keeps only the entries whose owner is this process.
 */
#include "handle_count.h"

#include <windows.h>

#include <vector>

namespace bench {

namespace {

// SystemHandleInformation (class 16): a count, then one entry per handle.
struct HandleEntry {
    ULONG ownerPid;
    BYTE objectType;
    BYTE flags;
    USHORT value;
    PVOID object;
    ULONG access;
};
struct HandleTable {
    ULONG count;
    HandleEntry entries[1];
};

constexpr ULONG kSystemHandleInformation = 16;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);

long countSystemHandleTable()
{
    using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return -1;
    std::vector<unsigned char> buffer(1 << 16);
    LONG status;
    for (;;) {
        ULONG needed = 0;
        status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status != kInfoLengthMismatch || buffer.size() >= (1u << 28)) break;
        // The buffer starts at 64 KiB. On a length mismatch it grows to the size the system asked
        // for plus 4096, or doubles when that answer is no larger. Once it reaches 1 << 28 bytes
        // the loop stops with the mismatch status, and -1 follows.
        buffer.resize(needed > buffer.size() ? needed + 4096 : buffer.size() * 2);
    }
    if (status != 0) return -1;
    const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
    const DWORD self = GetCurrentProcessId();
    long mine = 0;
    for (ULONG i = 0; i < table->count; ++i) {
        if (table->entries[i].ownerPid == self) ++mine;
    }
    return mine;
}

}  // namespace

long processHandleCount()
{
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count != 0) return static_cast<long>(count);
    return countSystemHandleTable();
}

}  // namespace bench
