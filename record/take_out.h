// Inside the record: taking loads out of an owned store, settling what a
// copy wrote, and completing what a killed or stopped run left. The
// planning part (which load each entry goes to) is plain data in and out;
// the carrying out works on the files and can be run again after a kill,
// which is how recovery completes a take-out.
#pragma once

#include <string>
#include <vector>

#include "record/install_store.h"
#include "record/store.h"

namespace record {

// The key under which two entries name the same game item.
std::string keyOf(const Entry& entry);

// Marks every entry of records[index] with what its take-out does: handed
// to the next newer load of the same item, or put back. Touches nothing
// on disk.
void markTakeOut(std::vector<LoadRecord>& records, std::size_t index);

bool hasMarks(const LoadRecord& record);

// Carries out the marked entries of records[index]: hand-overs, then the
// files put back, then the folders that only loads made. What cannot be
// done stays recorded and goes to `leftovers`. False when a record write
// failed: the command stops, and the marks left in the record let the next
// owner finish.
[[nodiscard]] bool finishMarked(const Store& store, std::vector<LoadRecord>& records, std::size_t index,
                                std::vector<Leftover>* leftovers, StoreFault* fault);

// Marks and carries out the take-out of records[index]; records that end
// up empty stay in the vector (see dropEmpty).
[[nodiscard]] bool takeOut(const Store& store, std::vector<LoadRecord>& records, std::size_t index,
                           std::vector<Leftover>* leftovers, StoreFault* fault);

// Takes out, newest first, every load of `mapName` (or all of them);
// stops at the first record that cannot be written, with result->halt set.
[[nodiscard]] bool takeOutWhere(const Store& store, std::vector<LoadRecord>& records, const std::string& mapName,
                                bool all, CommandResult* result);

// Turns a copying load's record into a loaded one: keeps what the copy
// wrote, with its stamps and fingerprints, and drops the rest together
// with saved bytes that the game folder still holds unchanged.
[[nodiscard]] bool settle(const Store& store, LoadRecord& record, StoreFault* fault);

// Completes every half-done step of the store's records (see recover()).
[[nodiscard]] bool completeRecords(const Store& store, StoreContents& contents, StoreFault* fault);

void dropEmpty(std::vector<LoadRecord>& records);

}  // namespace record
