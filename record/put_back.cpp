#include "record/put_back.h"

#include "common/gbk_path.h"
#include "common/make_folders.h"
#include "record/file_compare.h"

namespace record {

namespace {

PutBack failed(PutBack judged, DWORD error)
{
    judged.step = PutBack::Step::None;
    judged.result = FileResult::Failed;
    judged.error = error;
    return judged;
}

PutBack ending(PutBack judged, FileResult result)
{
    judged.step = PutBack::Step::None;
    judged.result = result;
    return judged;
}

PutBack stepping(PutBack judged, PutBack::Step step)
{
    judged.step = step;
    judged.result = FileResult::Done;
    return judged;
}

// Whether the game file holds its saved original's bytes: by the print
// the record keeps of them, which needs no read of the saved copy (and
// holds even when that copy has since been damaged), the game file's
// print reused when it was read in that kind already. Only a record that
// kept no such print compares the two files' bytes.
Sameness originalInPlace(const std::string& target, const Stamp& now, const std::string& saved,
                         const Stamp& original, const Entry& e, const Print& read, ReadBuffers& buffers,
                         DWORD* error)
{
    if (!e.savedPrint.known()) return sameBytes(target, now, saved, original, buffers, error);
    if (!now.exists || now.folder || now.size != e.savedSize) return Sameness::Different;
    Print inPlace = read;
    if (inPlace.kind != e.savedPrint.kind && (*error = printOfFile(target, e.savedPrint.kind, &inPlace, buffers)))
        return Sameness::Unknown;
    return inPlace == e.savedPrint ? Sameness::Same : Sameness::Different;
}

// A replaced file goes back when the game file is still what the load
// wrote, or gone.
PutBack judgeReplaced(PutBack judged, const std::string& target, const std::string& saved, const Stamp& original,
                      const Entry& e, ReadBuffers& buffers)
{
    const Stamp& now = judged.now;
    if (now.unknown()) return failed(judged, now.error);
    if (original.notFound) {
        const FileResult moved = missingOriginal(target, now, e, buffers, &judged.error);
        return ending(judged, moved);
    }
    if (original.unknown()) return failed(judged, original.error);
    if (!now.exists) return stepping(judged, PutBack::Step::MoveOriginal);
    Print read;
    const FileResult written = resultOf(holdsWhatWasWritten(target, now, e, buffers, &judged.error, &read));
    if (written == FileResult::Failed) return ending(judged, written);
    if (written == FileResult::Done) return stepping(judged, PutBack::Step::MoveOriginal);
    switch (originalInPlace(target, now, saved, original, e, read, buffers, &judged.error)) {
    case Sameness::Different: return ending(judged, written);
    case Sameness::Unknown:   return ending(judged, FileResult::Failed);
    case Sameness::Same:      break;
    }
    // The original's bytes are in place already: the entry is done even if
    // the saved copy stays behind.
    return stepping(judged, PutBack::Step::DropSaved);
}

// What checkSavedFiles finds wrong with a saved original from its look-up
// alone: missing, or of another size than its record says.
DWORD damageByStamp(const Stamp& saved, const Entry& e)
{
    if (saved.notFound || (saved.exists && saved.folder)) return ERROR_FILE_NOT_FOUND;
    if (saved.exists && e.savedPrint.known() && saved.size != e.savedSize) return ERROR_INVALID_DATA;
    return 0;
}

}  // namespace

PutBack judgePutBack(const Store& store, unsigned id, const Entry& e, ReadBuffers& buffers, DWORD* damage)
{
    PutBack judged;
    judged.path = e.path;
    const std::string target = store.gamePath(e.path);
    judged.now = stampOf(target);
    if (damage) *damage = 0;
    if (!e.existedBefore) {
        const Stamp& now = judged.now;
        if (now.unknown()) return failed(judged, now.error);
        if (now.notFound) return ending(judged, FileResult::Done);
        const FileResult written = resultOf(holdsWhatWasWritten(target, now, e, buffers, &judged.error));
        return written == FileResult::Done ? stepping(judged, PutBack::Step::RemoveWritten) : ending(judged, written);
    }
    const std::string saved = store.savedPath(id, e.path);
    const Stamp original = stampOf(saved);
    if (damage && (*damage = damageByStamp(original, e))) return judged;
    judged = judgeReplaced(judged, target, saved, original, e, buffers);
    if (damage && original.exists && e.savedPrint.known()) {
        DWORD unread = 0;
        if (holdsBytes(saved, original, e.savedSize, e.savedPrint, buffers, &unread) == Held::No)
            *damage = ERROR_CRC;
    }
    return judged;
}

FileResult carryOut(const Store& store, unsigned id, const Entry& e, const PutBack& judged, DWORD* error)
{
    *error = judged.error;
    const std::string target = store.gamePath(e.path);
    switch (judged.step) {
    case PutBack::Step::None: return judged.result;
    case PutBack::Step::RemoveWritten:
        *error = removeFile(target);
        return *error ? FileResult::Failed : FileResult::Done;
    case PutBack::Step::DropSaved:
        removeFile(store.savedPath(id, e.path));
        return FileResult::Done;
    case PutBack::Step::MoveOriginal: break;
    }
    if (judged.now.exists) {
        letBeReplaced(target, judged.now);
    } else if (const DWORD made = files::makeFolders(store.gamePath(paths::parent(e.path)))) {
        *error = made;
        return FileResult::Failed;
    }
    if (MoveFileExA(store.savedPath(id, e.path).c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return FileResult::Done;
    *error = GetLastError();
    return FileResult::Failed;
}

void JudgedPutBacks::add(unsigned id, std::size_t index, PutBack judged)
{
    judged_[id][index] = std::move(judged);
}

const PutBack* JudgedPutBacks::find(unsigned id, std::size_t index, const Entry& e) const
{
    const auto load = judged_.find(id);
    if (load == judged_.end()) return nullptr;
    const auto entry = load->second.find(index);
    return entry != load->second.end() && entry->second.path == e.path ? &entry->second : nullptr;
}

}  // namespace record
