// Inside the record: taking loads out of an owned store, settling what a
// copy wrote, and completing what a killed or stopped run left. The
// planning part (which load each entry goes to) is plain data in and out;
// the carrying out works on the files and can be run again after a kill,
// which is how recovery completes a take-out.
#pragma once

#include <string>
#include <vector>

#include "record/outcomes.h"
#include "record/read_buffers.h"
#include "record/store.h"

namespace record {

// The key under which two entries name the same game item.
std::string keyOf(const Entry& entry);

// Marks every entry of records[index] with what its take-out does: handed
// to the next newer load of the same item, or put back. Touches nothing
// on disk.
void markTakeOut(std::vector<LoadRecord>& records, std::size_t index);

bool hasMarks(const LoadRecord& record);

// True when the game file of `e` is there and proven to hold other bytes
// than the load wrote (another size, or another print): only then may the
// player's "keep the current file" forget its saved original.
bool stillChanged(const Store& store, const Entry& e, ReadBuffers& buffers);

// Carries out the marked entries of records[index]: hand-overs (the bytes
// first, then the newer record), then the files put back, then the folders
// that only loads made. What cannot be done stays recorded and goes to
// out->leftovers. False when a record write failed (out->fault): the
// command stops, and the marks left in the record let the next owner
// finish.
[[nodiscard]] bool finishMarked(const Store& store, std::vector<LoadRecord>& records, std::size_t index,
                                CommandResult* out);

// Marks and carries out the take-out of records[index]; records that end
// up empty stay in the vector (see dropEmpty).
[[nodiscard]] bool takeOut(const Store& store, std::vector<LoadRecord>& records, std::size_t index,
                           CommandResult* out);

// Checks that the saved file of every replaced file of the given records is
// what its record says (there, of the recorded size and print; records of
// version 2 can only show it is there). False at the first that is not,
// with out->halt Damaged and out->fault naming it: nothing is changed.
[[nodiscard]] bool checkSavedFiles(const Store& store, const std::vector<const LoadRecord*>& relied,
                                   CommandResult* out);

// Takes out, newest first, every load of `mapName` (or all of them);
// stops at the first record that cannot be written, with result->halt set.
[[nodiscard]] bool takeOutWhere(const Store& store, std::vector<LoadRecord>& records, const std::string& mapName,
                                bool all, CommandResult* result);

// Who settles a copying load: the load itself, right after the copy it
// made under the same ownership (a file where nothing stood was written by
// that copy), or a recovery, perhaps long after a kill, when the game may
// have written there meanwhile (a file counts as the load's only when it
// holds the map file's bytes, or the first of them where the kill stopped
// the copy; anything else is recorded without a print: not known).
enum class Settling { AfterCopy, InRecovery };

// What a settle found besides the record.
struct SettleNotes {
    // The map's files that did not arrive whole (a copy stopped by a full disk).
    unsigned notAsMap = 0;
    // Files the copy wrote whose bytes could not be made sure of on the disk
    // (a flush failed, or the file could not be opened to flush): recorded
    // without a print, so the record vouches for none of them.
    std::vector<std::string> unsure;
};

// Turns a copying load's record into a loaded one: keeps what the copy
// wrote, with its stamps and prints (each such file flushed to the
// disk first), and drops the rest together with saved bytes that the game
// folder still holds unchanged. False when the record could not be written
// (out->fault).
[[nodiscard]] bool settle(const Store& store, LoadRecord& record, Settling how, CommandResult* out,
                          SettleNotes* notes = nullptr);

// The loads a take-out is about to take out: every one, or those of a map.
struct TakeOutTarget {
    bool all = false;
    std::string map;
};

// Completes every half-done step of the store's records (see recover()),
// after giving records of version 2 the prints of their saved files.
// A load whose record cannot be settled for a full disk is, when `target`
// takes it out, first undone as far as its record and the bytes prove
// (its map's files removed, its saved originals moved back), without a
// write, so that its take-out can run.
[[nodiscard]] bool completeRecords(const Store& store, StoreContents& contents, CommandResult* out,
                                   const TakeOutTarget* target = nullptr);

void dropEmpty(std::vector<LoadRecord>& records);

}  // namespace record
