/*
 * Reads a folder tree into a map from relative path to file bytes or kFolderMark, and reports how
 * two such maps differ. walk recurses from the root through forEachEntry. writeTreeFile uses
 * foldersAbove to make a file's folders before writing it, and setWriteTime gives files distinct
 * stamps.
 */
#include "support/file_tree.h"

#include <windows.h>

#include "common/folder_listing.h"
#include "support/win_test.h"

namespace testing_support {

const char kFolderMark[] = "<folder>";

namespace {

void walk(const std::string& root, const std::string& relative, const std::string& skip,
          std::map<std::string, std::string>* tree)
{
    const std::string folder = relative.empty() ? root : root + "\\" + relative;
    files::forEachEntry(folder + "\\*", [&](const WIN32_FIND_DATAA& entry) {
        // The skipped name is checked only at the top level; a deeper item of that name is kept.
        if (relative.empty() && !skip.empty() && skip == entry.cFileName) return;
        const std::string path = relative.empty() ? std::string(entry.cFileName) : relative + "\\" + entry.cFileName;
        if (files::isFolder(entry)) {
            (*tree)[path] = kFolderMark;
            // A linked folder is listed but not entered, so a link pointing back up cannot make
            // the walk endless.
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
        // Missing and differing keys come from expected, extra ones from actual, each in the map's
        // sorted order.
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
    // A lead byte takes its trail byte with it. In "淺\\a" (9C 5C 5C 61) the 0x5C at index 1 is
    // skipped, and only the backslash at index 2 gives "淺".
    for (std::size_t i = 0; i < relative.size(); ++i) {
        if (relative[i] == '\\') folders.push_back(relative.substr(0, i));
        else if (IsDBCSLeadByte(static_cast<BYTE>(relative[i]))) ++i;
    }
    return folders;
}

void writeTreeFile(const std::string& root, const std::string& relative, const std::string& bytes)
{
    // Folders are made outermost first, so each one's parent already exists when it is made.
    for (const std::string& folder : foldersAbove(relative)) makeDir(root + "\\" + folder);
    writeFile(root + "\\" + relative, bytes);
}

void setWriteTime(const std::string& path, unsigned minutes)
{
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    ULARGE_INTEGER t;
    // 600000000 ticks of 100 ns make one minute.
    t.QuadPart = 133000000000000000ULL + static_cast<unsigned long long>(minutes) * 600000000ULL;
    FILETIME ft = {t.LowPart, t.HighPart};
    SetFileTime(file, nullptr, nullptr, &ft);
    CloseHandle(file);
}

}  // namespace testing_support
