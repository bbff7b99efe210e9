/*
 * File helpers for the tests, built on Win32 calls. TempDir makes a fresh folder and removes its
 * whole tree on destruction, writeFile and readFile move a file's bytes, and removeTree deletes
 * recursively. testProgramFolder gives the test executable's folder. The folder-tree snapshot
 * helpers and smallDisk, which reads a small disk's path from the environment, are here too.
 */
#include "support/files.h"

#include <cstdlib>
#include <sstream>

#include "common/folder_listing.h"
#include "common/path_forms.h"

namespace testing_support {

TempDir::TempDir(const std::string& name, const std::string& parent)
{
    char base[MAX_PATH] = {};
    // Both bases end in a backslash, so the name follows it directly.
    if (parent.empty()) GetTempPathA(MAX_PATH, base);
    else lstrcpynA(base, (parent + "\\").c_str(), MAX_PATH);
    // The counter is shared by every TempDir of the process, and the process id keeps parallel
    // test runs apart; the loop tries the next number while a name is taken.
    static int counter = 0;
    for (;;) {
        std::ostringstream s;
        s << base << name << '_' << GetCurrentProcessId() << '_' << counter++;
        path_ = s.str();
        if (CreateDirectoryA(path_.c_str(), nullptr)) break;
        // On any other failure the loop stops, with path_ naming a folder that was not made.
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
}

TempDir::~TempDir() { removeTree(path_); }

void makeDir(const std::string& path) { CreateDirectoryA(path.c_str(), nullptr); }

void writeFile(const std::string& path, const std::string& bytes)
{
    // With no sharing and CREATE_ALWAYS, an existing file is cut to the new bytes; a file that
    // cannot be opened is left as it was, with no report.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::string readFile(const std::string& path)
{
    // Sharing read and write lets a file that another handle still writes be read.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string();
    std::string bytes;
    char buffer[4096];
    // Chunks are appended until ReadFile fails or reports zero bytes at the end.
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void removeTree(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    // A reparse point is removed as an entry and never entered, so the folder it leads to keeps
    // its contents.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        files::forEachEntry(path + "\\*", [&](const WIN32_FIND_DATAA& entry) {
            removeTree(paths::childPath(path, entry.cFileName));
        });
        // Clearing the attributes first lets a read-only item be removed.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        RemoveDirectoryA(path.c_str());
    } else {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) RemoveDirectoryA(path.c_str());
        else DeleteFileA(path.c_str());
    }
}

std::string testProgramFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s = path;
    return s.substr(0, s.find_last_of('\\'));
}

const char kFolderMark[] = "<folder>";

namespace {

void walk(const std::string& root, const std::string& relative, const std::string& skip,
          std::map<std::string, std::string>* tree)
{
    const std::string folder = relative.empty() ? root : root + "\\" + relative;
    files::forEachEntry(folder + "\\*", [&](const WIN32_FIND_DATAA& entry) {
        if (relative.empty() && !skip.empty() && skip == entry.cFileName) return;
        const std::string path = relative.empty() ? std::string(entry.cFileName) : relative + "\\" + entry.cFileName;
        if (files::isFolder(entry)) {
            (*tree)[path] = kFolderMark;
            // Links appear as folders but are not followed, which keeps a loop of links from
            // recursing for ever.
            if (!files::isLink(entry)) walk(root, path, skip, tree);
        } else {
            (*tree)[path] = readFile(root + "\\" + path);
        }
    });
}

}  // namespace

std::map<std::string, std::string> snapshotTree(const std::string& root, const std::string& skip)
{
    std::map<std::string, std::string> tree;
    walk(root, std::string(), skip, &tree);
    return tree;
}

std::string describeDifference(const std::map<std::string, std::string>& expected,
                               const std::map<std::string, std::string>& actual)
{
    std::string out;
    for (const auto& e : expected) {
        const auto a = actual.find(e.first);
        if (a == actual.end()) out += "  missing: " + e.first + "\n";
        else if (a->second != e.second)
            out += "  differs: " + e.first + " (expected \"" + e.second + "\", found \"" + a->second + "\")\n";
    }
    for (const auto& a : actual)
        if (!expected.count(a.first)) out += "  extra: " + a.first + "\n";
    return out;
}

std::vector<std::string> foldersAbove(const std::string& relative)
{
    std::vector<std::string> folders;
    // A lead byte and its trail byte are passed over together: for "a\\淺\\b" the folders are "a"
    // and "a\\淺", never a cut inside 淺.
    for (std::size_t i = 0; i < relative.size(); ++i) {
        if (relative[i] == '\\') folders.push_back(relative.substr(0, i));
        else if (IsDBCSLeadByte(static_cast<BYTE>(relative[i]))) ++i;
    }
    return folders;
}

void writeTreeFile(const std::string& root, const std::string& relative, const std::string& bytes)
{
    for (const std::string& folder : foldersAbove(relative)) makeDir(root + "\\" + folder);
    writeFile(root + "\\" + relative, bytes);
}

void setWriteTime(const std::string& path, unsigned minutes)
{
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    ULARGE_INTEGER t;
    // The fixed base plus minutes times 600000000, which is one minute in FILETIME's
    // 100-nanosecond ticks: 2 minutes lands 1200000000 ticks later.
    t.QuadPart = 133000000000000000ULL + static_cast<unsigned long long>(minutes) * 600000000ULL;
    FILETIME ft = {t.LowPart, t.HighPart};
    SetFileTime(file, nullptr, nullptr, &ft);
    CloseHandle(file);
}

std::string smallDisk()
{
    const char* unixPath = std::getenv("QM_SMALL_DISK");
    // An unset or empty variable gives an empty path.
    if (!unixPath || !*unixPath) return std::string();
    // The Unix-style path becomes a Z: path with backslashes: /mnt/small becomes Z:\mnt\small.
    std::string path = std::string("Z:") + unixPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace testing_support
