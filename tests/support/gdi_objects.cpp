/*
 * Counts the GDI objects the current process holds. gdiObjectCount asks GetGuiResources first, and
 * falls back to countHandleTable only when that call gives a zero count together with
 * ERROR_CALL_NOT_IMPLEMENTED. countHandleTable reads the process's PEB through
 * NtQueryInformationProcess, follows the handle-table pointer stored at a fixed offset in it, and
 * counts the entries whose type byte is non-zero. The fallback returns -1 when it cannot reach the
 * table.
 */
#include "support/gdi_objects.h"

#include <windows.h>
#include <winternl.h>

#include <cstdint>

namespace testing_support {

namespace {

// One entry of the handle table that PEB::GdiSharedHandleTable points to;
// an entry is in use while its type is non-zero.
struct GdiHandleEntry {
    std::uint64_t object;
    std::uint16_t processId;
    std::uint16_t lock;
    std::uint16_t unique;
    std::uint8_t type;
    std::uint8_t flags;
    std::uint64_t userPointer;
};
// The scan indexes the table in steps of this struct's size, so any other size would read every
// entry after the first at the wrong place.
static_assert(sizeof(GdiHandleEntry) == 24, "GDI handle table entry");

constexpr long kHandleTableEntries = 0x10000;
#if defined(_WIN64)
// This is the byte offset within the PEB of the pointer to the handle table, and it differs
// between 64-bit and 32-bit builds to match each build's PEB layout.
constexpr size_t kPebGdiSharedHandleTable = 0xF8;
#else
constexpr size_t kPebGdiSharedHandleTable = 0x94;
#endif

// Resolves NtQueryInformationProcess at run time from ntdll. It returns -1 when the function is
// missing, when the query fails (any non-zero status) or when the table pointer is null, and
// otherwise scans all kHandleTableEntries entries.
long countHandleTable()
{
    using QueryProcess = NTSTATUS(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<QueryProcess>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION info{};
    if (!query || query(GetCurrentProcess(), ProcessBasicInformation, &info, sizeof(info), nullptr) != 0)
        return -1;
    const auto* peb = reinterpret_cast<const unsigned char*>(info.PebBaseAddress);
    const auto* table =
        *reinterpret_cast<const GdiHandleEntry* const*>(peb + kPebGdiSharedHandleTable);
    if (!table) return -1;
    long live = 0;
    for (long i = 0; i < kHandleTableEntries; ++i) {
        if (table[i].type != 0) ++live;
    }
    return live;
}

}  // namespace

long gdiObjectCount()
{
    // GetGuiResources returns 0 both for a process holding no objects and on failure, so the last
    // error is cleared first to tell the two apart.
    SetLastError(0);
    const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (count != 0 || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return static_cast<long>(count);
    return countHandleTable();
}

}  // namespace testing_support
