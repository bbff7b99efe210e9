// A whole folder tree as data, for comparing what is on disk with what a
// test expects.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testing_support {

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

}  // namespace testing_support
