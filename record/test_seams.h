// Where tests and benches reach into the record: a hook at each step where
// a kill must leave a consistent store, and stand-ins for what the disk
// would answer or do. The program sets none of them; a test sets one while
// no command runs and clears it (nullptr) after. Each is kept by the part
// of the record that asks it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace record {

struct DiskRoom;

// The step hook is called at each step where a kill must leave a
// consistent store, with the step's name and a running number within it.
// It may be called from several threads, never from two at once.
using StepHook = void (*)(const char* step, unsigned index);
void setStepHook(StepHook hook);
// Where the record's work passes such a step.
void step(const char* name, unsigned index = 0);

// Asked before each record write; an error it returns fails that write
// (0: write).
using WriteFault = DWORD (*)(const std::string& recordPath);
void setWriteFault(WriteFault fault);

// Asked before each flush of a file a load wrote; an error it returns fails
// that flush.
using FlushFault = DWORD (*)(const std::string& path);
void setFlushFault(FlushFault fault);

// Stands in for the free bytes the disk of `folder` reports (false: they
// cannot be read); the disk's serial and cluster are still the system's.
using FreeSpaceProbe = bool (*)(const std::string& folder, std::uint64_t* free);
void setFreeSpaceProbe(FreeSpaceProbe probe);

// Stands in for the whole answer of diskRoomOf (disk_room.h).
using DiskRoomProbe = bool (*)(const std::string& folder, DiskRoom* room, DWORD* error);
void setDiskRoomProbe(DiskRoomProbe probe);

}  // namespace record
