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
// ui::copyWithShellProgress alone, answering any replace question with
// "Yes to all"; prints the milliseconds and the questions answered.
int copyBench(const std::string& map, const std::string& game);
// The same with a plain recursive CreateDirectoryA / CopyFileA loop.
int rawCopyBench(const std::string& map, const std::string& game);

// Loads `map` into `game` as the program does, with the install record
// around the same copy as copyBench; prints the total, the copy, the
// record's share and where the record's time went.
int loadBench(const std::string& map, const std::string& game, const std::string& mapName);
// Takes the loads of `mapName` out with record::takeOutMap; prints the
// milliseconds and where they went.
int takeOutBench(const std::string& game, const std::string& mapName);
// SHA-256 through record::PrintMaker over `megabytes` MiB in memory, on
// one thread in the record's chunks; prints the milliseconds per MiB.
int hashBench(int megabytes);
// The same files by hand: copies every file of `saved` back over `game`
// with CopyFileA and deletes the other files of `map` from `game`; with no
// `saved` also removes the map's folders.
int rawTakeOutBench(const std::string& game, const std::string& map, const std::string& saved);
// In `work`: a game folder and two sets of five maps of `files` files,
// switched there and back `runs` times each way with record::runSwitch
// (after its plan and its look at what it replaces) and with the same
// take-outs and loads one by one, taking turns; prints both medians and
// their ratio.
int switchBench(const std::string& work, int files, int runs);
// Writes an archive of `files` deflated files of `bytes` bytes each, all
// in one top folder (not timed: the input of unzipBench).
int makeZipBench(const std::string& path, int files, int bytes);
// Unpacks `zip` into `library` as the map "图" with
// archive::unpackMapArchive; prints the milliseconds and the process's peak
// working set in MiB before and after.
int unzipBench(const std::string& zip, const std::string& library);
// Drops `zip` and the same map as the folder `folder` on the real window
// over the library `library`, `runs` times each, taking turns; prints the
// medians until the map was listed, their ratio, the first drop of each,
// and the archive drop's pieces timed apart.
int dropBench(const std::string& zip, const std::string& folder, const std::string& library, int runs);

// Type to find in the real list filled with `count` made-up map names:
// `rounds` rounds of typing sessions (pinyin initials, Latin words,
// digits, Chinese through the input method, F3), each keystroke timed
// until the new selection and the tip are drawn, beside a plain strstr
// loop over the same names for the same query; prints the medians, the
// worst, the first keystroke (which reads the names) and their ratio, and
// what the list box alone takes to move its selection the same way.
int findBench(int count, int rounds);

// `redraws` forced redraws of an 88 x 32 image button, alternating its
// mouse-over and pressed images; prints mean and max and the parent's
// WM_PAINT count.
int buttonRedrawBench(int redraws);

// GDI objects and handles of the process before and after `cycles` hover
// and press cycles driven by real button messages.
int resourceBench(int cycles);

// Writes a JPEG of grainy colour of about `megabytes` to `path` (not timed:
// the input of cardBench); prints its width, height and bytes.
int makeJpegBench(const std::string& path, double megabytes);
// The map card of `mapName` in `library`, whose preview is `jpeg`: the
// pointer comes onto the entry and rests there, `runs` times; from the
// system's hover (and from the pointer's arrival) to the card shown with
// the picture, against GDI+ decoding the same JPEG and drawing it at the
// card's size alone; prints the medians, their ratio and the first card.
int cardBench(const std::string& library, const std::string& mapName, const std::string& jpeg, int runs);

}  // namespace bench
