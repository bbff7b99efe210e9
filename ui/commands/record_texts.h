// What the install record's boxes say: every text the player reads of a
// load, a take-out, a halt or a damaged store, built from the record's
// results. Nothing here shows a box or changes a file; the commands
// (record_commands.h, map_commands.h, map_drop.h) decide when to show what.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "record/install_store.h"
#include "record/load_sequence.h"
#include "ui/boxes/size_text.h"

namespace ui {

// The report of a take-out with leftovers, grouped by what the player can
// do (a file in use, a file changed since its load, any other failure with
// the system's reason): at most kReportedFiles files, then how many more.
constexpr std::size_t kReportedFiles = 10;
std::string leftoverReport(const std::vector<record::Leftover>& leftovers);

// Why a load was refused, for its message box; `gameChanged` when an
// earlier load of the map was taken out before the refusal.
std::string refusalText(const record::LoadRefusal& refusal, bool gameChanged = false);

// What an earlier load of `mapName`, taken out before a new load, could
// not put back: still recorded under the map's name, so its next take-out
// tries them again. Empty when it left nothing.
std::string earlierLeftoversText(const std::vector<record::Leftover>& leftovers, const std::string& mapName);

// The box after a load whose copy ran (Copied or CopyFailed): a copy that
// did not finish says that what it wrote is recorded and how it comes out;
// files the record could not make sure of on the disk are named.
std::string copiedLoadText(const record::LoadResult& result, const std::string& mapName);

// The question before a load that would replace loaded maps' files: which
// maps, in load order, and how many of their files.
std::string overwriteQuestion(const std::vector<record::Overwritten>& maps);


// A load whose copy left files missing or cut short (result.notArrived),
// a full disk named as the cause when it is.
std::string incompleteCopyText(const record::LoadResult& result, const std::string& mapName);

// A load whose copy ran but whose record could not be written.
std::string unrecordedLoadText(const record::StoreFault& fault);

// How a load ended, in one text for any outcome: a refusal's reason, or
// where the copied files stand. `shellToldWhy` when the shell's own
// progress has shown why a failed copy stopped (the load command's copy;
// a switch copies quietly): then only a copy that said it was done, or
// that filled the disk, stopped where nobody saw it and needs the files
// that did not arrive named.
std::string loadOutcomeText(const record::LoadResult& result, const std::string& mapName, bool shellToldWhy);

// Why a command on the store stopped (busy, damaged, a record not written).
std::string haltText(const record::CommandResult& result);

// The lines that name a saved file found missing, cut short or altered
// (a Damaged fault), or nothing for any other fault.
std::string savedFileDamage(const record::StoreFault& fault);

// The line added to a command's outcome when unneeded parts of the store
// could not be removed yet, or nothing.
std::string unremovedNote(const std::vector<record::StoreFault>& unremoved);

// The question after a report of files changed since their load.
extern const char kKeepCurrentQuestion[];

// The question in the box of a damaged store (a command halted by it, or a
// load refused): "是" sets the store aside (record/store_aside.h).
extern const char kSetAsideQuestion[];

// What a refused load leaves: nothing changed, unless an earlier load of
// the map was taken out before the refusal.
std::string notLoadedText(bool gameChanged);
// An error that means another program has the file open.
bool heldElsewhere(DWORD error);
// A damaged store, named; `outcome` says what the command did (nothing).
std::string damagedText(const record::StoreFault& fault, const std::string& outcome);
// A record that cannot be read now: no proof of damage, so the box offers
// no set-aside, only what the player can do about the cause.
std::string uncheckedText(const record::StoreFault& fault, const std::string& outcome);

}  // namespace ui
