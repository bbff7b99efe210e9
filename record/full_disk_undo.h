// Undoing a load that filled the disk: its copy left no room for the
// record that would settle it, and the take-out that would make room must
// not need a record write first. The undo writes nothing; it only moves
// back what the load's record and the bytes prove to be the load's.
#pragma once

#include <windows.h>

#include "record/load_record.h"
#include "record/store.h"

namespace record {

// Whether a Windows error says the disk is full.
bool isDiskFull(DWORD error);

// Undoes the copy of an unsettled load as far as its record and the bytes
// prove: a game file that holds the map's own bytes was written by this
// copy, so it is removed (nothing stood there) or its saved original goes
// back over it by a rename. Anything else stays as it is, and so does the
// record: the settle that follows records what is left.
void undoUnsettled(const Store& store, const LoadRecord& record);

}  // namespace record
