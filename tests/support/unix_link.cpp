#include "support/unix_link.h"

#include <windows.h>

#include <vector>

#include "common/folder_identity.h"

namespace testing_support {

namespace {

using UnixFileNameFn = char*(CDECL*)(LPCWSTR);

UnixFileNameFn unixFileNameFn()
{
    return reinterpret_cast<UnixFileNameFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
}

std::wstring widen(const std::string& s, UINT codePage)
{
    const int n = MultiByteToWideChar(codePage, 0, s.c_str(), -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::vector<wchar_t> w(n);
    MultiByteToWideChar(codePage, 0, s.c_str(), -1, w.data(), n);
    return w.data();
}

// The Unix name (UTF-8) of a Windows path, as a wide string for a command line.
std::wstring unixName(const std::string& windowsPath)
{
    char* name = unixFileNameFn()(widen(windowsPath, CP_ACP).c_str());
    if (!name) return std::wstring();
    std::wstring wide = widen(name, CP_UTF8);
    HeapFree(GetProcessHeap(), 0, name);
    return wide;
}

// "ln -sT": a link name that exists already (a drive another test mapped
// meanwhile) makes ln fail, never a link inside what that name leads to.
const wchar_t kLn[] = L"Z:\\bin\\ln";
const wchar_t kRm[] = L"Z:\\bin\\rm";

bool startUnix(const wchar_t* program, std::wstring command)
{
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(program, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    if (pi.hThread) CloseHandle(pi.hThread);
    if (pi.hProcess) CloseHandle(pi.hProcess);
    return true;
}

bool waitForPresence(const std::string& path, bool present)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 10000) {
        if ((GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) == present) return true;
        Sleep(10);
    }
    return false;
}

}  // namespace

bool canMakeUnixLinks()
{
    return unixFileNameFn() && GetFileAttributesW(kLn) != INVALID_FILE_ATTRIBUTES &&
           GetFileAttributesW(kRm) != INVALID_FILE_ATTRIBUTES;
}

bool makeUnixLink(const std::string& target, const std::string& link)
{
    if (!canMakeUnixLinks()) return false;
    const std::wstring from = unixName(target);
    const std::wstring to = unixName(link);
    if (from.empty() || to.empty()) return false;
    return startUnix(kLn, L"ln -sT \"" + from + L"\" \"" + to + L"\"") && waitForPresence(link, true);
}

bool removeUnixLink(const std::string& link)
{
    if (!canMakeUnixLinks()) return false;
    const std::wstring name = unixName(link);
    if (name.empty()) return false;
    return startUnix(kRm, L"rm -f \"" + name + L"\"") && waitForPresence(link, false);
}

namespace {

// Wine keeps its drive letters as symbolic links in the prefix's
// "dosdevices" folder ("c:" -> drive_c); the folder is found from the Unix
// name of "C:\\".
std::wstring driveLinkName(char letter)
{
    std::wstring c = unixName("C:\\");
    const std::size_t at = c.rfind(L"/c:");
    if (at == std::wstring::npos) return std::wstring();
    return c.substr(0, at + 1) + static_cast<wchar_t>(letter | 0x20) + L":";
}

}  // namespace

bool makeUnixDrive(char letter, const std::string& target)
{
    if (!canMakeUnixLinks()) return false;
    const std::wstring from = unixName(target);
    const std::wstring to = driveLinkName(letter);
    if (from.empty() || to.empty()) return false;
    return startUnix(kLn, L"ln -sT \"" + from + L"\" \"" + to + L"\"") &&
           waitForPresence(std::string(1, letter) + ":\\", true);
}

bool removeUnixDrive(char letter)
{
    const std::wstring name = driveLinkName(letter);
    if (name.empty()) return false;
    return startUnix(kRm, L"rm -f \"" + name + L"\"") &&
           waitForPresence(std::string(1, letter) + ":\\", false);
}

MappedDrive::MappedDrive(const std::string& folder)
{
    // Another test running beside this one may map the same free letter in
    // the same moment: the letter is ours only when it reaches our folder.
    const files::IdentityRead wanted = files::readIdentity(folder);
    if (wanted.state != files::IdentityRead::State::Known) return;
    const DWORD used = GetLogicalDrives();
    for (char letter = 'P'; letter >= 'G'; --letter) {
        if (used & (1u << (letter - 'A'))) continue;
        const std::string drive = std::string(1, letter) + ":";
        if (!makeUnixDrive(letter, folder)) continue;
        const files::IdentityRead reached = files::readIdentity(drive + "\\");
        if (reached.state == files::IdentityRead::State::Known && reached.identity == wanted.identity) {
            drive_ = drive;
            return;
        }
    }
}

MappedDrive::~MappedDrive()
{
    if (!drive_.empty()) removeUnixDrive(drive_[0]);
}

}  // namespace testing_support
