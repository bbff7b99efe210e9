#include "record/install_store.h"

#include <map>
#include <set>

#include "common/ansi_text.h"
#include "common/gbk_path.h"
#include "common/sha256.h"
#include "record/file_stamp.h"
#include "record/recovery.h"
#include "record/take_out.h"
#include "record/test_seams.h"

namespace record {

namespace {

// An owned, complete store for one command: the lock taken, nothing
// damaged, and what a killed run left completed. Anything else halts the
// command before it changes a thing.
class OwnedStore : NonCopyable {
public:
    explicit OwnedStore(const std::string& game) : store(game) {}

    // False with result->halt set when the command cannot go on; `empty`
    // tells a store that does not exist (nothing loaded) apart.
    bool open(bool create, CommandResult* result, bool* empty = nullptr, const TakeOutTarget* target = nullptr)
    {
        // A file at the store's name has no lock to take and looks like
        // no store at all; it is damage.
        if (fileAtStore(store.game())) {
            result->halt = Halt::Damaged;
            result->fault = {store.folder(), 0};
            return false;
        }
        DWORD error = 0;
        switch (lock_.take(store.game(), create, &error)) {
        case StoreLock::Result::Taken: break;
        case StoreLock::Result::NoStore:
            if (empty) *empty = true;
            return false;
        case StoreLock::Result::Busy:
            result->halt = Halt::Busy;
            return false;
        case StoreLock::Result::Failed:
            result->halt = Halt::LockFault;
            result->fault = {store.folder(), error};
            return false;
        }
        // Nothing a record vouches for can be checked without SHA-256.
        if (const DWORD noHash = win::sha256Unavailable()) {
            result->halt = Halt::NoHash;
            result->fault = {store.folder(), noHash};
            return false;
        }
        contents = readStore(store.game());
        // What cannot be read now is no proof of damage: the command stops
        // and says so, and no set-aside is offered for it.
        if (!contents.unchecked.empty()) {
            result->halt = Halt::Unchecked;
            result->fault = contents.unchecked.front();
            return false;
        }
        if (!contents.damaged.empty()) {
            result->halt = Halt::Damaged;
            result->fault = {store.folder(), 0};
            return false;
        }
        if (!completeRecords(store, contents, result, target)) {
            result->halt = Halt::RecordFault;
            return false;
        }
        return true;
    }

    Store store;
    StoreContents contents;

private:
    StoreLock lock_;
};

}  // namespace

bool countsAsLoaded(const LoadRecord& record) { return record.stage != Stage::Saving && !record.entries.empty(); }

StoreView viewStore(const std::string& game)
{
    StoreView view;
    const StoreContents contents = readStore(game);
    view.damaged = !contents.damaged.empty();
    view.unchecked = !contents.unchecked.empty();
    for (const LoadRecord& r : contents.records)
        if (countsAsLoaded(r)) view.maps.push_back({r.id, r.map});
    return view;
}

std::vector<LoadedMap> loadedMaps(const std::string& game) { return viewStore(game).maps; }

namespace {

CommandResult takeOutCommand(const std::string& game, const std::string& mapName, bool all)
{
    CommandResult result;
    OwnedStore owned(game);
    TakeOutTarget target;
    target.all = all;
    target.map = mapName;
    if (!owned.open(false, &result, nullptr, &target)) return result;
    // A halt is in the result; what was done before it is recorded.
    (void)takeOutWhere(owned.store, owned.contents.records, mapName, all, &result);
    return result;
}

}  // namespace

CommandResult takeOutMap(const std::string& game, const std::string& mapName)
{
    return takeOutCommand(game, mapName, false);
}

CommandResult takeOutAll(const std::string& game) { return takeOutCommand(game, std::string(), true); }

CommandResult recover(const std::string& game)
{
    CommandResult result;
    OwnedStore owned(game);
    owned.open(false, &result);
    return result;
}

CommandResult keepCurrentFiles(const std::string& game, const std::vector<Leftover>& changed)
{
    CommandResult result;
    OwnedStore owned(game);
    if (!owned.open(false, &result)) return result;
    std::map<unsigned, std::set<std::string>> forget;
    for (const Leftover& l : changed)
        if (l.kind == Leftover::Kind::Changed) forget[l.load].insert(text::foldCase(l.path));

    // Only what is still changed is forgotten: a file put back or restored
    // since the report keeps its saved original.
    std::vector<LoadRecord>& records = owned.contents.records;
    std::vector<std::string> unneeded;
    ReadBuffers buffers;
    for (LoadRecord& r : records) {
        const auto paths = forget.find(r.id);
        if (paths == forget.end()) continue;
        LoadRecord after = r;
        after.entries.clear();
        for (const Entry& e : r.entries) {
            const bool forgotten = !e.folder && e.status == EntryStatus::Written &&
                                   paths->second.count(text::foldCase(e.path)) &&
                                   stillChanged(owned.store, e, buffers);
            if (!forgotten) after.entries.push_back(e);
            else if (e.existedBefore) unneeded.push_back(owned.store.savedPath(r.id, e.path));
        }
        if (after.entries.size() == r.entries.size()) continue;
        if (!owned.store.save(after, &result.fault)) {
            result.halt = Halt::RecordFault;
            return result;
        }
        r = std::move(after);
        step("kept");
    }
    for (const std::string& saved : unneeded)
        if (const DWORD error = removeFile(saved)) result.unremoved.push_back({saved, error});
    // A load left with folders alone closes as a take-out would close it.
    for (std::size_t i = records.size(); i-- > 0;) {
        bool filesLeft = false;
        for (const Entry& e : records[i].entries) filesLeft |= !e.folder;
        if (filesLeft || forget.find(records[i].id) == forget.end()) continue;
        if (!takeOut(owned.store, records, i, &result)) {
            result.halt = Halt::RecordFault;
            return result;
        }
    }
    return result;
}

}  // namespace record
