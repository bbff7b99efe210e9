/*
 * Turns a LoadRecord into its tab-separated text and reads version 3 and version 2 texts back.
 * formatRecord writes the header, map, source and stage lines, one line per entry, and an end line
 * with the entry count and a print of every byte above it. checkRecord verifies that end line
 * before it splits or parses anything, so no field of an unverified text reaches the record.
 * parseRecord is checkRecord reduced to yes or no.
 */
#include "record/load_record.h"

#include <cstdlib>

namespace record {

namespace {

// formatRecord writes only kHeader; kHeaderV2 is recognised when reading.
constexpr char kHeader[] = "Quenmark 载入记录 3";
constexpr char kHeaderV2[] = "Quenmark 载入记录 2";
constexpr char kMapKey[] = "地图=";
constexpr char kSourceKey[] = "来源=";
constexpr char kStageKey[] = "状态=";
constexpr char kEndKey[] = "结束=";

// checkRecord matches the stage line against these same strings, so each Stage needs a name here.
const char* stageName(Stage stage)
{
    switch (stage) {
    case Stage::Saving:  return "保存中";
    case Stage::Copying: return "复制中";
    case Stage::Loaded:  return "已载入";
    }
    return "";
}

std::string statusName(const Entry& entry)
{
    switch (entry.status) {
    case EntryStatus::Pending:   return "待定";
    case EntryStatus::Candidate: return "候选";
    case EntryStatus::Written:   return "已写入";
    case EntryStatus::Restoring: return "还原中";
    case EntryStatus::Handing: {
        char id[16];
        // At least four digits: handTo 7 gives "移交0007". parseStatus reads any number of digits
        // back.
        wsprintfA(id, "移交%04u", entry.handTo);
        return id;
    }
    }
    return "";
}

// A search starting at 0 can only match at position 0.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Splits on tabs into exactly `count` fields, the last one taking the rest.
bool splitFields(const std::string& line, std::size_t count, std::vector<std::string>* fields)
{
    // "a\tb\tc\td" with count 3 gives "a", "b" and "c\td". The result is false when fewer than
    // count - 1 tabs exist.
    fields->clear();
    std::size_t start = 0;
    while (fields->size() + 1 < count) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string::npos) return false;
        fields->push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields->push_back(line.substr(start));
    return true;
}

bool parseNumber(const std::string& s, std::uint64_t* value)
{
    // Leading zeros are accepted, so "0007" reads as 7.
    if (s.empty() || s.size() > 20) return false;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    *value = v;
    return true;
}

bool parseStatus(const std::string& s, Entry* entry)
{
    const char handing[] = "移交";
    if (s == "待定") entry->status = EntryStatus::Pending;
    else if (s == "候选") entry->status = EntryStatus::Candidate;
    else if (s == "已写入") entry->status = EntryStatus::Written;
    else if (s == "还原中") entry->status = EntryStatus::Restoring;
    else if (startsWith(s, handing)) {
        std::uint64_t id;
        // sizeof minus one is the prefix's byte length. Zero is refused, and the value must fit
        // handTo's unsigned.
        if (!parseNumber(s.substr(sizeof(handing) - 1), &id) || id == 0 || id > 0xFFFFFFFFu) return false;
        entry->status = EntryStatus::Handing;
        entry->handTo = static_cast<unsigned>(id);
    } else {
        return false;
    }
    return true;
}

bool parseEntry(const std::string& line, bool v2, Entry* entry)
{
    std::vector<std::string> f;
    // Version 2 lines lack the saved size and saved print, so they have 7 fields against 9.
    if (!splitFields(line, v2 ? 7 : 9, &f)) return false;
    if (v2) {
        // No saved size or print: the path moves to where version 3 has it.
        f.insert(f.begin() + 6, {"0", "-"});
    }
    if (f[0] == "文件") {
        entry->folder = false;
        // The words for existedBefore differ by kind, so a 目录 line saying 替换 is refused.
        if (f[1] == "替换") entry->existedBefore = true;
        else if (f[1] == "新增") entry->existedBefore = false;
        else return false;
    } else if (f[0] == "目录") {
        entry->folder = true;
        if (f[1] == "原有") entry->existedBefore = true;
        else if (f[1] == "新建") entry->existedBefore = false;
        else return false;
    } else {
        return false;
    }
    // The path is the rest of the line after eight tabs; an empty one refuses the entry.
    entry->path = f[8];
    return !entry->path.empty() && parseStatus(f[2], entry) && parseNumber(f[3], &entry->size) &&
           parseNumber(f[4], &entry->time) && Print::parse(f[5], &entry->print) &&
           parseNumber(f[6], &entry->savedSize) && Print::parse(f[7], &entry->savedPrint);
}

}  // namespace

std::string formatRecord(const LoadRecord& record)
{
    std::string text;
    text.reserve(64 + record.entries.size() * 64);
    text += kHeader;
    // checkRecord splits only on "\r\n", so every line ends with it.
    text += "\r\n";
    text += kMapKey + record.map + "\r\n";
    text += kSourceKey + record.source + "\r\n";
    text += kStageKey;
    text += stageName(record.stage);
    text += "\r\n";
    for (const Entry& e : record.entries) {
        text += e.folder ? "目录\t" : "文件\t";
        text += e.folder ? (e.existedBefore ? "原有\t" : "新建\t") : (e.existedBefore ? "替换\t" : "新增\t");
        text += statusName(e);
        text += '\t';
        text += std::to_string(e.size);
        text += '\t';
        text += std::to_string(e.time);
        text += '\t';
        text += e.print.text();
        text += '\t';
        text += std::to_string(e.savedSize);
        text += '\t';
        text += e.savedPrint.text();
        text += '\t';
        text += e.path;
        text += "\r\n";
    }
    // The print covers everything from the header through the last entry's CRLF. That is exactly
    // checkRecord's bodySize.
    Print whole = sha256PrintOf(text.data(), text.size());
    // The end line guards against a record cut short or garbled, which the
    // legacy print catches too; a system that cannot hash would otherwise
    // write records that nothing could read.
    if (!whole.known()) whole = legacyPrintOf(text.data(), text.size());
    // The count includes candidate entries, since every entry gets a line.
    text += kEndKey + std::to_string(record.entries.size()) + "\t" + whole.text() + "\r\n";
    return text;
}

bool parseRecord(const std::string& text, LoadRecord* record) { return checkRecord(text, record) == RecordText::Whole; }

RecordText checkRecord(const std::string& text, LoadRecord* record)
{
    // The end line first: it vouches for every byte above it.
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n")) return RecordText::NotWhole;
    // Searching from size - 3 skips the final CRLF. For "A\r\nE\r\n" it finds index 1, so bodySize
    // is 3 and endText is "E".
    const std::size_t endLine = text.rfind("\r\n", text.size() - 3);
    if (endLine == std::string::npos) return RecordText::NotWhole;
    const std::size_t bodySize = endLine + 2;
    std::vector<std::string> end;
    const std::string endText = text.substr(bodySize, text.size() - 2 - bodySize);
    if (!startsWith(endText, kEndKey) || !splitFields(endText.substr(sizeof(kEndKey) - 1), 2, &end)) return RecordText::NotWhole;
    std::uint64_t count;
    Print whole;
    // Checked with the kind of print it carries: older records' is legacy.
    if (!parseNumber(end[0], &count) || !Print::parse(end[1], &whole) || !whole.known()) return RecordText::NotWhole;
    // A legacy end line is checked with the legacy print even where SHA-256 is available.
    // CannotCheck arises only when that kind cannot be made now.
    const Print made = printOf(whole.kind, text.data(), bodySize);
    if (!made.known()) return RecordText::CannotCheck;
    if (whole != made) return RecordText::NotWhole;

    std::vector<std::string> lines;
    std::size_t start = 0;
    // The body ends in CRLF, so find never returns npos inside this loop.
    while (start < bodySize) {
        const std::size_t stop = text.find("\r\n", start);
        lines.push_back(text.substr(start, stop - start));
        start = stop + 2;
    }
    const bool v2 = !lines.empty() && lines[0] == kHeaderV2;
    // The fixed lines plus the entry lines must match the count: 7 lines need a count of 3.
    if (lines.size() < 4 || (lines[0] != kHeader && !v2) || !startsWith(lines[1], kMapKey) ||
        !startsWith(lines[2], kSourceKey) || !startsWith(lines[3], kStageKey) || lines.size() - 4 != count)
        return RecordText::NotWhole;
    record->map = lines[1].substr(sizeof(kMapKey) - 1);
    record->source = lines[2].substr(sizeof(kSourceKey) - 1);
    const std::string stage = lines[3].substr(sizeof(kStageKey) - 1);
    if (stage == stageName(Stage::Saving)) record->stage = Stage::Saving;
    else if (stage == stageName(Stage::Copying)) record->stage = Stage::Copying;
    else if (stage == stageName(Stage::Loaded)) record->stage = Stage::Loaded;
    else return RecordText::NotWhole;
    // On any NotWhole return the record may be partly filled; callers use it only for Whole.
    record->entries.clear();
    record->entries.reserve(lines.size() - 4);
    for (std::size_t i = 4; i < lines.size(); ++i) {
        Entry entry;
        // A single bad entry line refuses the whole text; a record is never partly read.
        if (!parseEntry(lines[i], v2, &entry)) return RecordText::NotWhole;
        record->entries.push_back(std::move(entry));
    }
    return RecordText::Whole;
}

}  // namespace record
