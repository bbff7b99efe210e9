// Files and folders for tests: scratch folders removed afterwards, whole
// files read and written, and folder trees as data to compare.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "common/non_copyable.h"

namespace testing_support {

// A fresh folder under the temporary folder (or under `parent`), removed
// with everything in it on destruction. `name` may hold GBK characters.
class TempDir : NonCopyable {
public:
    explicit TempDir(const std::string& name = "qm", const std::string& parent = std::string());
    ~TempDir();

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& child) const { return path_ + "\\" + child; }

private:
    std::string path_;
};

void makeDir(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
bool exists(const std::string& path);
// Removes a folder tree without following links.
void removeTree(const std::string& path);

// The folder of the running test program.
std::string testProgramFolder();

// Makes a folder the current directory for its lifetime.
class CurrentFolder : NonCopyable {
public:
    explicit CurrentFolder(const std::string& folder)
    {
        GetCurrentDirectoryA(MAX_PATH, saved_);
        SetCurrentDirectoryA(folder.c_str());
    }
    ~CurrentFolder() { SetCurrentDirectoryA(saved_); }

private:
    char saved_[MAX_PATH] = {};
};

// Every file and folder under `root` by relative path: a file maps to its
// bytes, a folder to kFolderMark. Links are listed, not entered. An item
// named `skip` directly in the root is left out with its contents.
extern const char kFolderMark[];
std::map<std::string, std::string> snapshotTree(const std::string& root, const std::string& skip = std::string());

// A readable account of how two snapshots differ (empty when they are equal).
std::string describeDifference(const std::map<std::string, std::string>& expected,
                               const std::map<std::string, std::string>& actual);

// The folders above a relative path, outermost first ("a\\b\\c" gives "a",
// "a\\b"). Double-byte characters are stepped over whole, so a trail byte
// 0x5C is not a separator.
std::vector<std::string> foldersAbove(const std::string& relative);

// Writes a file and makes every folder above it (relative to `root`).
void writeTreeFile(const std::string& root, const std::string& relative, const std::string& bytes);

// Sets a file's last-write time to `minutes` after a fixed moment, so that
// files with equal sizes still have different stamps.
void setWriteTime(const std::string& path, unsigned minutes);

// The small disk as a Windows path: a tmpfs of 8 MiB that the test command
// mounts (QM_SMALL_DISK names it) and Wine reaches through Z:; empty when
// there is none.
std::string smallDisk();

}  // namespace testing_support
