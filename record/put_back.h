// Putting back one file of a load that a take-out restores: first judged,
// with every read it needs and nothing changed, then carried out with the
// rename or delete alone. A take-out judges all of its files in the pass
// that checks their saved originals, so that under Wine, where each open
// is a round trip to the server, each file is opened once to read it, and
// the renames follow in a pass of their own.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "record/file_proof.h"
#include "record/store.h"

namespace record {

// What putting back one file needs, as its reads found it.
struct PutBack {
    enum class Step {
        None,           // nothing to do: `result` says why
        RemoveWritten,  // a file the load added, still what it wrote
        MoveOriginal,   // the saved original goes back over what the load wrote (or where nothing is now)
        DropSaved,      // the original's bytes are in place already: the saved copy is not needed
    };
    Step step = Step::None;
    FileResult result = FileResult::Failed;  // with Step::None; Done once a step is carried out
    DWORD error = 0;
    Stamp now;         // the game file's, for the rename
    std::string path;  // the entry's, so that a judgement is never taken for another entry's
};

// Judges the put-back of `e`, an entry of the load `id`. A game file whose
// size differs from what the load wrote is proven changed without a read,
// and not put back: only bytes or SHA-256 prove a file the same. With
// `damage`, the saved original is checked on the same look-ups, as
// checkSavedFiles (take_out.h) checks it: *damage gets 0 or what is wrong
// with it; a file that cannot be read now is no damage.
PutBack judgePutBack(const Store& store, unsigned id, const Entry& e, ReadBuffers& buffers, DWORD* damage = nullptr);

// Carries out a judgement: Done, or what stopped it (*error: the Windows
// error, or the judgement's).
FileResult carryOut(const Store& store, unsigned id, const Entry& e, const PutBack& judged, DWORD* error);

// Put-backs judged ahead of their take-out, by load and entry.
class JudgedPutBacks {
public:
    void add(unsigned id, std::size_t index, PutBack judged);
    // The judgement of entry `index` of load `id`, if one was made for it.
    const PutBack* find(unsigned id, std::size_t index, const Entry& e) const;

private:
    std::unordered_map<unsigned, std::unordered_map<std::size_t, PutBack>> judged_;
};

}  // namespace record
