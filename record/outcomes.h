// What the record's commands report: the files a take-out could not put
// back, why a command stopped, and what it could not tidy. Plain values,
// owned by whoever holds them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "record/store.h"

namespace record {

// A game file that a take-out could not put back. Its saved bytes stay in
// the store whatever the kind.
struct Leftover {
    enum class Kind {
        Changed,   // holds other bytes than the load wrote: left as it is
        InUse,     // another program holds it (error says how)
        Refused,   // the system refused it for another reason (error)
        NotKnown,  // whether it holds what the load wrote cannot be proven
                   // (no print was recorded, or its saved original is gone
                   // without proof that it was put back)
    };
    std::string path;  // relative to the game folder
    Kind kind = Kind::Changed;
    DWORD error = 0;    // the Windows error, for InUse and Refused
    unsigned load = 0;  // the load that still records it
    bool added = false; // the load put it where no file stood: it has no original
};

// The kind of a Windows error that kept a file from being put back.
Leftover::Kind leftoverKindOf(DWORD error);

// Why a command on the store stopped before it was done.
enum class Halt {
    None,
    Busy,         // another Quenmark owns the store
    Damaged,      // a record is not whole, or a saved file is not what its record says (fault)
    RecordFault,  // a record could not be written (fault); what is done is recorded
    LockFault,    // the store or its lock could not be made or opened (fault)
    Unchecked,    // a record cannot be read now (fault: the file and the system's reason):
                  // no proof of damage, nothing was changed
    NoHash,       // the system makes no SHA-256 (fault.error says why): nothing can be
                  // checked, nothing was changed
};

struct CommandResult {
    Halt halt = Halt::None;
    // For Halt::Damaged: the store folder, or the saved file found missing
    // (ERROR_FILE_NOT_FOUND), cut short or grown (ERROR_INVALID_DATA) or
    // altered (ERROR_CRC). For Halt::Unchecked: the record and why it
    // cannot be read.
    StoreFault fault;
    std::vector<Leftover> leftovers;
    // Parts of the store that could not be removed once unneeded (a file
    // held open by a scanner, say): their record stays, and the next owner
    // removes them. Nothing of the game folder depends on them.
    std::vector<StoreFault> unremoved;
    // True when everything the command was to put back is back.
    bool complete() const { return halt == Halt::None && leftovers.empty(); }
};

}  // namespace record
