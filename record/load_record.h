// One load's record: which game files and folders a load of a map touched,
// what stood there before, and what the load wrote. The record is a GBK
// text file, "记录.txt" in the load's own folder of the store:
//
//   Quenmark 载入记录 3
//   地图=<map name>
//   来源=<map folder>
//   状态=保存中 | 复制中 | 已载入
//   文件<TAB>替换|新增<TAB><status><TAB><size><TAB><time><TAB><print><TAB><saved size><TAB><saved print><TAB><path>
//   目录<TAB>原有|新建<TAB><status><TAB>0<TAB>0<TAB>-<TAB>0<TAB>-<TAB><path>
//   结束=<number of entries><TAB><print of every byte above this line>
//
// Paths are relative to the game folder. <size>, <time> (a FILETIME as a
// decimal number) and <print> (the print of its bytes, print.h:
// 64 hex digits of SHA-256, or 32 of the legacy print in records written
// before it; "-" when unknown) are what the load wrote. <saved size> and <saved print>
// are those of the bytes kept in the store for a replaced file (the game's
// own, or an older map's), taken while they were saved: every command
// checks the saved files it relies on against them before it changes
// anything.
//
// Version 2 records (written before the saved files' sizes and prints were
// kept) lack the two saved fields; they are read with those fields
// unknown, and their first owner fills them in from the saved files and
// writes them back as version 3 (take_out.h). <status> is 待定 (the copy has
// not been looked at yet), 候选 (a name the shell's "keep both files" would
// give a replaced file, recorded only if it appears), 已写入 (in place),
// 还原中 (being put back) or 移交NNNN (being handed to the newer load NNNN).
// Tabs cannot occur in a Windows file name, so every field is unambiguous.
//
// The end line is written last and checks the whole text (with the kind
// of print it carries): a record cut short, garbled or empty does not
// parse, and is never acted on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "record/print.h"

namespace record {

// The three moments of a load: saving the originals, copying the map, done.
enum class Stage { Saving, Copying, Loaded };

enum class EntryStatus { Pending, Candidate, Written, Restoring, Handing };

struct Entry {
    bool folder = false;
    // A file that stood there before has its bytes saved in the load's
    // folder ("替换"); a folder that stood there before ("原有") is never
    // removed by this load.
    bool existedBefore = false;
    EntryStatus status = EntryStatus::Pending;
    unsigned handTo = 0;     // the newer load, for EntryStatus::Handing
    std::uint64_t size = 0;  // what the load wrote
    std::uint64_t time = 0;
    Print print;       // of the bytes the load wrote
    // Of the bytes saved for a replaced file; unknown (print) in records of
    // version 2, where only the saved file's presence can be checked.
    std::uint64_t savedSize = 0;
    Print savedPrint;
    std::string path;        // relative to the game folder
};

struct LoadRecord {
    unsigned id = 0;
    std::string map;
    std::string source;  // the map folder the load copied from
    Stage stage = Stage::Saving;
    std::vector<Entry> entries;
};

// The text of a record, and back. parseRecord is false for a text that is
// not a whole record of this version (the record is then damaged: left
// alone, never acted on).
std::string formatRecord(const LoadRecord& record);
bool parseRecord(const std::string& text, LoadRecord* record);

// The same, telling a text that cannot be checked now apart: its end line
// carries a print of a kind the system cannot make (no SHA-256), so the
// text is neither proven whole nor proven damaged.
enum class RecordText { Whole, NotWhole, CannotCheck };
RecordText checkRecord(const std::string& text, LoadRecord* record);

}  // namespace record
