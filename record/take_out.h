// Inside the record: taking loads out of an owned store. The planning part
// (which load each entry goes to) is plain data in and out; the carrying
// out works on the files and can be run again after a kill, which is how
// recovery (recovery.h) completes a take-out.
#pragma once

#include <string>
#include <vector>

#include "record/outcomes.h"
#include "record/put_back.h"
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
// finish. A file whose put-back is in `judged` is not read again.
[[nodiscard]] bool finishMarked(const Store& store, std::vector<LoadRecord>& records, std::size_t index,
                                CommandResult* out, const JudgedPutBacks* judged = nullptr);

// Marks and carries out the take-out of records[index]; records that end
// up empty stay in the vector (see dropEmpty).
[[nodiscard]] bool takeOut(const Store& store, std::vector<LoadRecord>& records, std::size_t index,
                           CommandResult* out, const JudgedPutBacks* judged = nullptr);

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

// Removes the records left empty by take-outs (see takeOut).
void dropEmpty(std::vector<LoadRecord>& records);

}  // namespace record
