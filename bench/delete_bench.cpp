// Deleting a map folder: the program's removal against the plainest
// recursive loop over the same kind of tree.
#include "benches.h"

#include <windows.h>

#include <cstdio>

#include "common/folder_tree.h"
#include "common/scoped_win.h"
#include "stopwatch.h"

namespace bench {

namespace {

// Deletes depth first, so each folder is already empty when RemoveDirectoryA reaches it. No call's
// result is checked here; deleteBench judges success afterwards.
void rawDelete(const std::string& folder)
{
    WIN32_FIND_DATAA fd;
    {
        win::ScopedFind find(FindFirstFileA((folder + "\\*").c_str(), &fd));
        if (find.valid()) {
            do {
                // Skips the "." and ".." entries, which would otherwise recurse into the folder
                // itself or its parent.
                if (lstrcmpA(fd.cFileName, ".") == 0 || lstrcmpA(fd.cFileName, "..") == 0) continue;
                const std::string path = folder + "\\" + fd.cFileName;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    rawDelete(path);
                else
                    DeleteFileA(path.c_str());
            } while (FindNextFileA(find.get(), &fd));
        }
    }
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

int deleteBench(const std::string& path, bool useProgram)
{
    const Stopwatch clock;
    if (useProgram)
        files::deleteFolderTree(path);
    else
        rawDelete(path);
    // Only the deletion is timed; the check below is outside the figure.
    const double ms = clock.elapsedMs();
    // Success means the path is gone, whatever either deleter reported, so both ways are judged
    // alike.
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "qmbench: %s is still there\n", path.c_str());
        return 1;
    }
    std::printf("%.1f\n", ms);
    return 0;
}

}  // namespace bench
