/*
 * Counts the file calls of the benchmark process by rewriting import-table slots. The program's
 * imports of four kernel32 functions and kernelbase's imports of four ntdll calls are pointed at
 * wrappers that bump an interlocked counter and forward to the saved original. countFileCalls
 * installs them once, fileCalls reads the counters as a snapshot, and subtracting two snapshots
 * gives the calls made between them.
 */
#include "open_counter.h"

#include <windows.h>

#include <cstring>

namespace bench {

namespace {

// Any thread calling through a wrapper changes these, so they are changed only by interlocked
// operations. Both CreateFile forms share g_createFile, both native opens share g_systemOpens, and
// both attribute queries share g_lookUps.
volatile LONG64 g_createFile = 0, g_renames = 0, g_deletes = 0, g_systemOpens = 0, g_lookUps = 0;

using CreateFileAFn = HANDLE(WINAPI*)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
using CreateFileWFn = HANDLE(WINAPI*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
using MoveFileExAFn = BOOL(WINAPI*)(LPCSTR, LPCSTR, DWORD);
using DeleteFileAFn = BOOL(WINAPI*)(LPCSTR);
// The native calls, by their arguments' sizes: nothing of winternl.h is needed.
using NtCreateFileFn = LONG(NTAPI*)(void*, ULONG, void*, void*, void*, ULONG, ULONG, ULONG, ULONG, void*, ULONG);
using NtOpenFileFn = LONG(NTAPI*)(void*, ULONG, void*, void*, ULONG, ULONG);
using NtQueryFn = LONG(NTAPI*)(void*, void*);

// Each original is stored by redirect before the first slot is rewritten, so a wrapper is only
// reachable once its original is set.
CreateFileAFn g_createFileA = nullptr;
CreateFileWFn g_createFileW = nullptr;
MoveFileExAFn g_moveFileExA = nullptr;
DeleteFileAFn g_deleteFileA = nullptr;
NtCreateFileFn g_ntCreateFile = nullptr;
NtOpenFileFn g_ntOpenFile = nullptr;
NtQueryFn g_ntQueryFull = nullptr;
NtQueryFn g_ntQuery = nullptr;

// The count is taken before forwarding, so a call that fails still counts.
HANDLE WINAPI countedCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                 DWORD disposition, DWORD flags, HANDLE templateFile)
{
    InterlockedIncrement64(&g_createFile);
    return g_createFileA(name, access, share, security, disposition, flags, templateFile);
}

HANDLE WINAPI countedCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                 DWORD disposition, DWORD flags, HANDLE templateFile)
{
    InterlockedIncrement64(&g_createFile);
    return g_createFileW(name, access, share, security, disposition, flags, templateFile);
}

BOOL WINAPI countedMoveFileExA(LPCSTR from, LPCSTR to, DWORD flags)
{
    InterlockedIncrement64(&g_renames);
    return g_moveFileExA(from, to, flags);
}

BOOL WINAPI countedDeleteFileA(LPCSTR name)
{
    InterlockedIncrement64(&g_deletes);
    return g_deleteFileA(name);
}

LONG NTAPI countedNtCreateFile(void* handle, ULONG access, void* attributes, void* status, void* allocation,
                               ULONG fileAttributes, ULONG share, ULONG disposition, ULONG options, void* ea,
                               ULONG eaLength)
{
    InterlockedIncrement64(&g_systemOpens);
    return g_ntCreateFile(handle, access, attributes, status, allocation, fileAttributes, share, disposition,
                          options, ea, eaLength);
}

LONG NTAPI countedNtOpenFile(void* handle, ULONG access, void* attributes, void* status, ULONG share, ULONG options)
{
    InterlockedIncrement64(&g_systemOpens);
    return g_ntOpenFile(handle, access, attributes, status, share, options);
}

LONG NTAPI countedNtQueryFull(void* attributes, void* info)
{
    InterlockedIncrement64(&g_lookUps);
    return g_ntQueryFull(attributes, info);
}

LONG NTAPI countedNtQuery(void* attributes, void* info)
{
    InterlockedIncrement64(&g_lookUps);
    return g_ntQuery(attributes, info);
}

// Points every slot of `module`'s import table that takes `name` from
// `dll` at `hook`, keeping what was there in *original; false when there
// is none.
template <typename Function>
bool redirect(HMODULE module, const char* dll, const char* name, Function hook, Function* original)
{
    if (!module) return false;
    auto* base = reinterpret_cast<unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // e_lfanew is the offset of the NT headers from the module base, and every import address
    // below is relative to that base.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress) return false;
    bool found = false;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), dll)) continue;
        // When a descriptor has no OriginalFirstThunk, the slots themselves are read as the name
        // list.
        const DWORD namesAt = d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + namesAt);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // Imports by ordinal have no name to compare, so they are never redirected.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name)) continue;
            DWORD protection = 0;
            // A slot whose page protection cannot be made writable is skipped; after the write,
            // the old protection is put back.
            if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection))
                continue;
            // Only the first value is kept, so a second slot for the same function cannot replace
            // the saved original with the hook.
            if (!*original) *original = reinterpret_cast<Function>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(hook);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            found = true;
        }
    }
    return found;
}

}  // namespace

// Subtracts field by field; a later snapshot minus an earlier one gives the calls made between
// them.
FileCalls FileCalls::operator-(const FileCalls& before) const
{
    FileCalls d;
    d.createFile = createFile - before.createFile;
    d.renames = renames - before.renames;
    d.deletes = deletes - before.deletes;
    d.systemOpens = systemOpens - before.systemOpens;
    d.lookUps = lookUps - before.lookUps;
    return d;
}

bool countFileCalls()
{
    // Installs only once; later calls return the first result without rewriting anything.
    static bool installed = false, complete = false;
    if (installed) return complete;
    installed = true;
    const HMODULE program = GetModuleHandleA(nullptr);
    const HMODULE kernelbase = GetModuleHandleA("kernelbase.dll");
    // Every one is tried, so that a missing one spoils no other count.
    bool ok = redirect(program, "kernel32.dll", "CreateFileA", countedCreateFileA, &g_createFileA);
    // CreateFileW and NtQueryAttributesFile are tried, but a miss for either does not mark the
    // counts incomplete.
    redirect(program, "kernel32.dll", "CreateFileW", countedCreateFileW, &g_createFileW);
    ok = redirect(program, "kernel32.dll", "MoveFileExA", countedMoveFileExA, &g_moveFileExA) && ok;
    ok = redirect(program, "kernel32.dll", "DeleteFileA", countedDeleteFileA, &g_deleteFileA) && ok;
    ok = redirect(kernelbase, "ntdll.dll", "NtCreateFile", countedNtCreateFile, &g_ntCreateFile) && ok;
    ok = redirect(kernelbase, "ntdll.dll", "NtOpenFile", countedNtOpenFile, &g_ntOpenFile) && ok;
    ok = redirect(kernelbase, "ntdll.dll", "NtQueryFullAttributesFile", countedNtQueryFull, &g_ntQueryFull) && ok;
    redirect(kernelbase, "ntdll.dll", "NtQueryAttributesFile", countedNtQuery, &g_ntQuery);
    complete = ok;
    return complete;
}

FileCalls fileCalls()
{
    FileCalls c;
    // A compare-exchange of 0 with 0 changes nothing and returns the value atomically, so each
    // counter is read whole. The five reads are separate, though, so a snapshot taken while other
    // threads call may mix moments.
    c.createFile = static_cast<std::uint64_t>(InterlockedCompareExchange64(&g_createFile, 0, 0));
    c.renames = static_cast<std::uint64_t>(InterlockedCompareExchange64(&g_renames, 0, 0));
    c.deletes = static_cast<std::uint64_t>(InterlockedCompareExchange64(&g_deletes, 0, 0));
    c.systemOpens = static_cast<std::uint64_t>(InterlockedCompareExchange64(&g_systemOpens, 0, 0));
    c.lookUps = static_cast<std::uint64_t>(InterlockedCompareExchange64(&g_lookUps, 0, 0));
    return c;
}

}  // namespace bench
