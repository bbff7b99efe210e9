// qmbench: the in-process benchmarks. scripts/bench.sh prepares the folders
// and calls one sub-command per figure:
//   qmbench maplist LIBRARY RUNS
//   qmbench delete raw|program TREE
//   qmbench copy MAP GAME
//   qmbench copy-raw MAP GAME
//   qmbench load MAP GAME NAME
//   qmbench takeout GAME NAME
//   qmbench takeout-raw GAME MAP SAVED|-
//   qmbench switch WORK FILES RUNS
//   qmbench sha256 MEGABYTES
//   qmbench make-zip ZIP FILES BYTES
//   qmbench unzip ZIP LIBRARY
//   qmbench drop ZIP FOLDER LIBRARY RUNS
//   qmbench find NAMES ROUNDS
//   qmbench button REDRAWS
//   qmbench resources CYCLES
//   qmbench make-jpeg PATH MEGABYTES
//   qmbench card LIBRARY MAP JPEG RUNS
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "benches.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: qmbench maplist LIBRARY RUNS | delete raw|program TREE |"
                         " copy MAP GAME | copy-raw MAP GAME | load MAP GAME NAME | takeout GAME NAME |"
                         " takeout-raw GAME MAP SAVED|- | switch WORK FILES RUNS | sha256 MEGABYTES | make-zip ZIP FILES BYTES | unzip ZIP LIBRARY |"
                         " drop ZIP FOLDER LIBRARY RUNS | find NAMES ROUNDS |"
                         " button REDRAWS | resources CYCLES | make-jpeg PATH MEGABYTES |"
                         " card LIBRARY MAP JPEG RUNS\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return usage();
    const std::string command = argv[1];
    if (command == "maplist" && argc == 4) return bench::mapListBench(argv[2], std::atoi(argv[3]));
    if (command == "delete" && argc == 4)
        return bench::deleteBench(argv[3], std::strcmp(argv[2], "program") == 0);
    if (command == "copy" && argc == 4) return bench::copyBench(argv[2], argv[3]);
    if (command == "copy-raw" && argc == 4) return bench::rawCopyBench(argv[2], argv[3]);
    if (command == "load" && argc == 5) return bench::loadBench(argv[2], argv[3], argv[4]);
    if (command == "switch" && argc == 5) return bench::switchBench(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (command == "takeout" && argc == 4) return bench::takeOutBench(argv[2], argv[3]);
    if (command == "takeout-raw" && argc == 5)
        return bench::rawTakeOutBench(argv[2], argv[3], std::strcmp(argv[4], "-") ? argv[4] : "");
    if (command == "sha256" && argc == 3) return bench::hashBench(std::atoi(argv[2]));
    if (command == "make-zip" && argc == 5)
        return bench::makeZipBench(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (command == "unzip" && argc == 4) return bench::unzipBench(argv[2], argv[3]);
    if (command == "drop" && argc == 6) return bench::dropBench(argv[2], argv[3], argv[4], std::atoi(argv[5]));
    if (command == "find" && argc == 4) return bench::findBench(std::atoi(argv[2]), std::atoi(argv[3]));
    if (command == "button") return bench::buttonRedrawBench(std::atoi(argv[2]));
    if (command == "resources") return bench::resourceBench(std::atoi(argv[2]));
    if (command == "make-jpeg" && argc == 4) return bench::makeJpegBench(argv[2], std::atof(argv[3]));
    if (command == "card" && argc == 6) return bench::cardBench(argv[2], argv[3], argv[4], std::atoi(argv[5]));
    return usage();
}
