// Settling a copying load: once the copy has run (or a kill stopped it),
// its record is turned into a loaded one that vouches only for what the
// copy is proven to have written. Run by the load right after its copy,
// and by a recovery for a load that a kill left unsettled.
#pragma once

#include <string>
#include <vector>

#include "record/load_record.h"
#include "record/outcomes.h"
#include "record/store.h"

namespace record {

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

}  // namespace record
