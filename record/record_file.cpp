#include "record/record_file.h"

#include "common/scoped_win.h"

namespace record {

namespace {

// How long a record replace waits for a reader that holds the old record.
constexpr DWORD kReplaceWaitMs = 1000;
constexpr DWORD kReplaceRetryMs = 25;

}  // namespace

DWORD writeFileAtomically(const std::string& path, const std::string& bytes)
{
    const std::string fresh = path + ".新";
    {
        win::ScopedHandle file(CreateFileA(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) return GetLastError();
        DWORD written = 0;
        if (!bytes.empty() &&
            (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
             written != bytes.size())) {
            const DWORD error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
            file.reset();
            DeleteFileA(fresh.c_str());
            return error;
        }
        if (!FlushFileBuffers(file.get())) {
            const DWORD error = GetLastError();
            file.reset();
            DeleteFileA(fresh.c_str());
            return error;
        }
    }
    // The system refuses to replace a file that anyone holds open,
    // whatever the sharing: a reader of the record (another Quenmark
    // building its menu, a scanner looking at the fresh file) holds it
    // for a moment, so the replace waits for it, briefly.
    for (DWORD waited = 0;; waited += kReplaceRetryMs) {
        if (MoveFileExA(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
        const DWORD error = GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
        if (!held || waited >= kReplaceWaitMs) {
            DeleteFileA(fresh.c_str());
            return error;
        }
        Sleep(kReplaceRetryMs);
    }
}

bool readWholeFile(const std::string& path, std::string* bytes, DWORD* error)
{
    DWORD ignored;
    DWORD& why = error ? *error : ignored;
    why = 0;
    // Every sharing allowed: a reader must never be why an owner's replace
    // or removal of the file fails.
    win::ScopedHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        why = GetLastError();
        return false;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size)) {
        why = GetLastError();
        return false;
    }
    if (size.QuadPart > 256 * 1024 * 1024) {
        why = ERROR_FILE_TOO_LARGE;
        return false;
    }
    bytes->resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes->empty() && (!ReadFile(file.get(), &(*bytes)[0], static_cast<DWORD>(bytes->size()), &read, nullptr) ||
                            read != bytes->size())) {
        why = GetLastError() ? GetLastError() : ERROR_READ_FAULT;
        return false;
    }
    return true;
}

}  // namespace record
