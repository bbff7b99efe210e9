// The in-process benchmarks of qmbench. Each prints its own result lines
// and returns the process exit code (0, or 1 when the work itself failed).
#pragma once

#include <string>

namespace bench {

// refreshMapList over `library` against a bare FindFirstFileA listing of it;
// median of `runs` each. Prints the figure line.
int mapListBench(const std::string& library, int runs);

// Deletes the tree `path` with files::deleteFolderTree (`useProgram`) or the
// plain recursive loop; prints the milliseconds taken.
int deleteBench(const std::string& path, bool useProgram);

// Installs the contents of the map folder `map` into `game` with
// ui::copyWithShellProgress, as loading a map does; prints the milliseconds.
int copyBench(const std::string& map, const std::string& game);
// The same with a plain recursive CreateDirectoryA / CopyFileA loop.
int rawCopyBench(const std::string& map, const std::string& game);

// Writes an archive of `files` deflated files of `bytes` bytes each, all
// in one top folder (not timed: the input of unzipBench).
int makeZipBench(const std::string& path, int files, int bytes);
// Unpacks `zip` into `library` as the map "图" with
// archive::unpackMapArchive; prints the milliseconds and the process's peak
// working set in MiB before and after.
int unzipBench(const std::string& zip, const std::string& library);

// `redraws` forced redraws of an 88 x 32 image button, alternating its
// mouse-over and pressed images; prints mean and max and the parent's
// WM_PAINT count.
int buttonRedrawBench(int redraws);

// GDI objects and handles of the process before and after `cycles` hover
// and press cycles driven by real button messages.
int resourceBench(int cycles);

}  // namespace bench
