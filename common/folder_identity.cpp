#include "common/folder_identity.h"

#include <cwchar>

#include "common/ansi_text.h"
#include "common/scoped_win.h"

namespace files {

namespace {

// Nothing can be there: not found, or a path no folder can have (a name
// the system refuses, a file where a folder of the path should be). A
// drive that is not ready or a server that does not answer is no proof.
bool absent(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_BAD_PATHNAME || error == ERROR_DIRECTORY;
}

IdentityFault g_fault = nullptr;

// Attributes alone are enough to ask for, and the sharing lets every other
// program go on using the folder; backup semantics opens a folder at all.
IdentityRead readWide(const std::wstring& path)
{
    IdentityRead read;
    if (g_fault) read.error = g_fault(path.c_str());
    if (read.error) return read;
    win::ScopedHandle handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    if (!handle.valid() || !GetFileInformationByHandle(handle.get(), &information)) {
        read.error = GetLastError();
        if (!handle.valid() && absent(read.error)) read.state = IdentityRead::State::Missing;
        if (!read.error) read.error = ERROR_GEN_FAILURE;
        return read;
    }
    read.state = IdentityRead::State::Known;
    read.identity.volume = information.dwVolumeSerialNumber;
    read.identity.index = (std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    return read;
}

bool startsWith(const std::wstring& path, const wchar_t* prefix)
{
    return path.compare(0, std::wcslen(prefix), prefix) == 0;
}

// Where the name after `from` ends: the next separator, or the end.
std::size_t endOfName(const std::wstring& path, std::size_t from)
{
    const std::size_t separator = path.find(L'\\', from);
    return separator == std::wstring::npos ? path.size() : separator;
}

// The length of the path's root with its separator: "C:\", "\\?\C:\",
// "\\server\share\", "\\?\UNC\server\share\", "\\?\Volume{…}\". Zero when
// it has none of these forms.
std::size_t rootLength(const std::wstring& path)
{
    std::size_t end = 0;
    if (startsWith(path, L"\\\\?\\UNC\\")) {
        end = endOfName(path, endOfName(path, 8) + 1);
    } else if (startsWith(path, L"\\\\?\\")) {
        end = endOfName(path, 4);
    } else if (startsWith(path, L"\\\\")) {
        end = endOfName(path, endOfName(path, 2) + 1);
    } else if (path.size() >= 2 && path[1] == L':') {
        end = 2;
    } else {
        return 0;
    }
    return end < path.size() ? end + 1 : end;
}

std::wstring fullPathOf(const std::wstring& path)
{
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    if (length >= full.size()) {
        full.assign(length, L'\0');
        length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
        if (length >= full.size()) return std::wstring();
    }
    full.resize(length);
    return full;
}

// Where the opened path really is, links and drive mappings resolved; empty
// when the system cannot say.
std::wstring finalPathOf(const std::wstring& path)
{
    win::ScopedHandle handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.valid()) return std::wstring();
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle.get(), &final[0], static_cast<DWORD>(final.size()), 0);
    if (length >= final.size()) {
        final.assign(length, L'\0');
        length = GetFinalPathNameByHandleW(handle.get(), &final[0], static_cast<DWORD>(final.size()), 0);
        if (length >= final.size()) return std::wstring();
    }
    final.resize(length);
    return final;
}

std::string toAnsi(const std::wstring& wide)
{
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return std::string();
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, &bytes[0], size, nullptr, nullptr);
    bytes.resize(static_cast<std::size_t>(size) - 1);
    return bytes;
}

}  // namespace

std::vector<std::wstring> foldersAbove(std::wstring path)
{
    std::vector<std::wstring> folders;
    const std::size_t root = rootLength(path);
    if (root == 0) return folders;
    while (path.size() > root && path.back() == L'\\') path.pop_back();
    while (path.size() > root) {
        const std::size_t separator = path.rfind(L'\\');
        if (separator == std::wstring::npos || separator + 1 < root) break;
        path.resize(separator < root ? root : separator);
        folders.push_back(path);
    }
    return folders;
}

void setIdentityFault(IdentityFault fault) { g_fault = fault; }

IdentityRead readIdentity(const std::string& path)
{
    bool ok = false;
    const std::wstring wide = text::toWide(CP_ACP, path, &ok);
    if (!ok || wide.empty()) {
        IdentityRead read;
        read.error = ERROR_INVALID_NAME;
        return read;
    }
    return readWide(wide);
}

IdentityRead readIdentity(const std::wstring& path) { return readWide(path); }

Lineage readLineage(const std::string& path)
{
    Lineage lineage;
    bool ok = false;
    const std::wstring wide = text::toWide(CP_ACP, path, &ok);
    if (!ok || wide.empty()) {
        lineage.self.error = ERROR_INVALID_NAME;
        return lineage;
    }
    lineage.self = readWide(wide);
    if (lineage.self.state != IdentityRead::State::Known) return lineage;
    for (const std::wstring& start : {fullPathOf(wide), finalPathOf(wide)}) {
        for (const std::wstring& folder : foldersAbove(start)) {
            const IdentityRead read = readWide(folder);
            if (read.state == IdentityRead::State::Known) {
                lineage.above.push_back(read.identity);
            } else if (lineage.unreadable.empty()) {
                lineage.unreadable = toAnsi(folder);
                lineage.error = read.error;
            }
        }
    }
    return lineage;
}

bool isAbove(const Identity& identity, const Lineage& lineage)
{
    for (const Identity& above : lineage.above)
        if (above == identity) return true;
    return false;
}

}  // namespace files
