#include "archive/map_unpack.h"

#include <algorithm>
#include <vector>

#include "archive/map_names.h"
#include "archive/work_folder.h"
#include "archive/zip_format.h"
#include "common/ansi_text.h"
#include "common/folder_listing.h"
#include "common/gbk_path.h"
#include "common/path_forms.h"
#include "common/scoped_win.h"

namespace archive {

namespace {

constexpr std::size_t kBuffer = 64 * 1024;
// Every file takes at least one cluster, and its folder entry some more:
// an archive of many tiny files needs more disk than its bytes.
constexpr std::uint64_t kCluster = 4096;
constexpr char kMacFolder[] = "__macosx";

std::uint64_t addCapped(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

std::uint64_t clusters(std::uint64_t bytes)
{
    return addCapped(bytes / kCluster * kCluster, bytes % kCluster ? kCluster : 0);
}

// The least a packed size may be for `declared` bytes at `ratio`: the
// bytes divided by the ratio, rounded up.
std::uint64_t ratioFloor(std::uint64_t declared, unsigned ratio)
{
    return declared / ratio + (declared % ratio ? 1 : 0);
}

bool refuse(UnpackResult* result, Fault fault, const std::string& entry = std::string(), DWORD error = 0)
{
    result->outcome = outcomeOf(fault);
    result->fault = fault;
    result->entry = entry;
    result->error = error;
    return false;
}

bool refuseZip(UnpackResult* result, ZipFault fault, const std::string& entry, DWORD error = 0)
{
    switch (fault) {
    case ZipFault::Unreadable: return refuse(result, Fault::CannotRead, entry, error);
    case ZipFault::NotZip: return refuse(result, Fault::NotZip, entry);
    case ZipFault::MultiDisk: return refuse(result, Fault::MultiDisk, entry);
    case ZipFault::Encrypted: return refuse(result, Fault::Encrypted, entry);
    case ZipFault::Method: return refuse(result, Fault::Method, entry);
    case ZipFault::Crc: return refuse(result, Fault::Crc, entry);
    case ZipFault::Overflow: return refuse(result, Fault::Overflow, entry);
    case ZipFault::Damaged:
    case ZipFault::None:
        break;
    }
    return refuse(result, Fault::DamagedArchive, entry);
}

bool refuseName(UnpackResult* result, NameFault fault, const std::string& shown)
{
    result->nameFault = fault;
    return refuse(result, Fault::BadName, shown);
}

// One entry's name, decoded and checked.
struct NamedEntry {
    std::string gbk;
    EntryPath path;
    bool folder = false;
    bool skipped = false;  // macOS resource forks
    std::string shown() const { return printableName(gbk, true); }
};

bool nameEntry(const ZipEntry& entry, NamedEntry* named, UnpackResult* result)
{
    // An Info-ZIP Unicode Path field carries the UTF-8 name for archivers
    // that store the other one in their own code page.
    const bool unicode = !entry.utf8Name() && !entry.unicodePath.empty();
    const std::string& raw = unicode ? entry.unicodePath : entry.rawName;
    NameFault fault = decodeName(raw, unicode || entry.utf8Name(), &named->gbk);
    if (fault != NameFault::None) return refuseName(result, fault, printableName(raw, false));
    fault = splitEntryPath(named->gbk, &named->path);
    if (fault != NameFault::None) return refuseName(result, fault, named->shown());
    named->folder = named->path.folder || entry.markedFolder();
    named->skipped = text::foldCase(named->path.parts[0]) == kMacFolder;
    return true;
}

// Walks the central directory: visit(entry, named) for each entry, with its
// name decoded and checked. A false from visit ends the walk (the result
// says why). False when visit ended it, a name is refused or the
// directory is damaged.
template <typename Visit>
bool forEachNamedEntry(ZipFile& zip, UnpackResult* result, Visit visit)
{
    ZipEntry entry;
    ZipFault fault = ZipFault::None;
    zip.rewind();
    while (zip.next(&entry, &fault)) {
        NamedEntry named;
        if (!nameEntry(entry, &named, result)) return false;
        if (!visit(static_cast<const ZipEntry&>(entry), static_cast<const NamedEntry&>(named))) return false;
    }
    if (fault != ZipFault::None) return refuseZip(result, fault, std::string(), zip.lastError());
    return true;
}

// A folder entry whose writer packed its nothing anyway (deflate makes two
// bytes of no bytes): its bytes must unpack to nothing, CRC-32 included.
// False with the fault when they unpack to anything else.
bool unpacksToNothing(ZipFile& zip, const ZipEntry& entry, std::uint64_t dataOffset, ZipFault* fault)
{
    // The declared size is 0, so the reader never asks for more than one
    // byte of output, the byte that shows a stream running over.
    unsigned char input[512], output[1];
    EntryReader reader(zip, entry, dataOffset, input, sizeof(input));
    std::size_t got = 0;
    do {
        if (!reader.read(output, sizeof(output), &got, fault)) return false;
    } while (got != 0);
    return true;
}

std::size_t joinedLength(const std::vector<std::string>& parts, std::size_t from)
{
    std::size_t length = 0;
    for (std::size_t i = from; i < parts.size(); ++i) length += parts[i].size() + (i > from ? 1 : 0);
    return length;
}

// What the first pass over the directory learned.
struct Survey {
    std::uint64_t entries = 0;
    std::uint64_t bytes = 0;  // declared
    std::uint64_t space = 0;  // with each file's cluster slack
    bool stripTop = false;
    // The longest relative path with and without the top folder, for the
    // MAX_PATH check once it is known which applies.
    std::size_t longest[2] = {0, 0};
    std::string longestName[2];
};

// Checks everything that can be checked before writing: every name, every
// local header, the methods, the sizes against the compressed bytes.
bool survey(ZipFile& zip, const UnpackOptions& options, Survey* out, UnpackResult* result)
{
    std::string top;
    bool single = true;
    std::uint64_t recordBytes = 0;
    const bool walked = forEachNamedEntry(zip, result, [&](const ZipEntry& entry, const NamedEntry& named) {
        const std::string shown = named.shown();
        if (entry.encrypted()) return refuse(result, Fault::Encrypted, shown);
        if (entry.method != kStored && entry.method != kDeflated) return refuse(result, Fault::Method, shown);
        if (entry.isLink()) return refuse(result, Fault::Link, shown);
        std::uint64_t dataOffset = 0;
        ZipFault fault = ZipFault::None;
        if (!zip.dataStart(entry, &dataOffset, &fault)) return refuseZip(result, fault, shown, zip.lastError());
        if (named.folder && entry.size) return refuse(result, Fault::DamagedArchive, shown);
        if (named.folder && entry.compressedSize && !unpacksToNothing(zip, entry, dataOffset, &fault))
            return refuseZip(result, fault, shown, zip.lastError());
        if (entry.method == kStored && entry.size != entry.compressedSize)
            return refuse(result, Fault::DamagedArchive, shown);
        // Entries that share their bytes (the way the non-recursive zip
        // bombs multiply one deflate stream) need more room than the file
        // has for its local records.
        recordBytes = addCapped(recordBytes, addCapped(dataOffset - entry.localOffset, entry.compressedSize));
        if (recordBytes > zip.directoryOffset()) return refuse(result, Fault::SharedData, shown);
        if (entry.size > options.ratioFreeBytes && entry.compressedSize < ratioFloor(entry.size, options.maxRatio)) {
            result->sizes.declared = entry.size;
            result->sizes.ratio = options.maxRatio;
            return refuse(result, Fault::EntryRatio, shown);
        }
        if (named.skipped) return true;

        ++out->entries;
        out->bytes = addCapped(out->bytes, entry.size);
        out->space = addCapped(out->space, addCapped(clusters(entry.size), kCluster));
        const std::vector<std::string>& parts = named.path.parts;
        if (parts.size() == 1 && !named.folder) single = false;
        const std::string first = text::foldCase(parts[0]);
        if (out->entries == 1) top = first;
        else if (first != top) single = false;
        const std::size_t lengths[2] = {joinedLength(parts, 0), joinedLength(parts, 1)};
        for (int i = 0; i < 2; ++i) {
            if (lengths[i] > out->longest[i]) {
                out->longest[i] = lengths[i];
                out->longestName[i] = shown;
            }
        }
        return true;
    });
    if (!walked) return false;
    if (out->entries == 0) return refuse(result, Fault::Empty);
    // Many entries, each within the limit above, can still add up to a
    // bomb; together they are held to the archive's own size.
    if (out->bytes > options.archiveRatioFreeBytes &&
        zip.fileSize() < ratioFloor(out->bytes, options.maxArchiveRatio)) {
        result->sizes.declared = out->bytes;
        result->sizes.archive = zip.fileSize();
        result->sizes.ratio = options.maxArchiveRatio;
        return refuse(result, Fault::ArchiveRatio);
    }
    out->stripTop = single;
    return true;
}

// The disk must take the map and keep its reserve free; a disk that cannot
// say how much it can take is not written on.
bool checkSpace(const std::string& library, const Survey& plan, const UnpackOptions& options, UnpackResult* result)
{
    files::DiskSpace space;
    DWORD error = 0;
    if (!options.diskSpace(library, &space, &error)) return refuse(result, Fault::SpaceUnknown, std::string(), error);
    const std::uint64_t reserve = std::max(options.reserveBytes, space.total / 100 * options.reservePercent);
    if (space.free >= addCapped(plan.space, reserve)) return true;
    result->sizes.declared = plan.space;
    result->sizes.free = space.free;
    result->sizes.reserve = reserve;
    return refuse(result, Fault::NoSpace);
}

// Makes the folders parts[0 .. count) below `base`. `known` is the deepest
// folder made last time; the folders above it are not made again.
bool makeFolders(const std::string& base, const std::vector<std::string>& parts, std::size_t count, std::string* known,
                 std::uint64_t* made, DWORD* error)
{
    std::string relative;
    for (std::size_t i = 0; i < count; ++i) {
        relative = paths::join(relative, parts[i]);
        // Byte-wise prefix test: equal leading bytes split into the same
        // characters, so a match ending at a "\" of `known` is a folder above it.
        if (*known == relative || known->compare(0, relative.size() + 1, relative + "\\") == 0) continue;
        const std::string path = paths::join(base, relative);
        if (CreateDirectoryA(path.c_str(), nullptr)) {
            ++*made;
            continue;
        }
        *error = GetLastError();
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return false;
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            // A file of an earlier entry holds the folder's name.
            *error = ERROR_ALREADY_EXISTS;
            return false;
        }
    }
    if (count > 0) *known = relative;
    return true;
}

// Whether a failed creation met an earlier entry's item of the same name.
// Opening a folder as a file is refused as access denied, so that error
// counts only when something is there.
bool clashes(DWORD error, const std::string& path)
{
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
           (error == ERROR_ACCESS_DENIED && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES);
}

class Progress {
public:
    Progress(const UnpackProgress& callback, std::uint64_t total) : callback_(callback), total_(total) {}
    // False when the caller cancels.
    bool report(std::uint64_t done) const { return !callback_ || callback_(done, total_); }

private:
    const UnpackProgress& callback_;
    std::uint64_t total_;
};

// The second pass: every entry into the work folder.
bool unpackEntries(ZipFile& zip, const Survey& plan, const std::string& base, const UnpackOptions& options,
                   UnpackResult* result)
{
    std::vector<unsigned char> input(kBuffer), output(kBuffer);
    const Progress progress(options.progress, plan.bytes);
    if (!progress.report(0)) return refuse(result, Fault::Cancelled);
    std::string knownFolder;
    std::uint64_t done = 0;
    unsigned index = 0;
    return forEachNamedEntry(zip, result, [&](const ZipEntry& entry, const NamedEntry& named) {
        if (named.skipped) return true;
        std::vector<std::string> parts = named.path.parts;
        if (plan.stripTop) parts.erase(parts.begin());
        if (parts.empty()) return true;  // the top folder itself
        const std::string shown = named.shown();

        DWORD error = 0;
        if (!makeFolders(base, parts, named.folder ? parts.size() : parts.size() - 1, &knownFolder, &result->folders,
                         &error)) {
            if (error == ERROR_ALREADY_EXISTS) return refuse(result, Fault::SameName, shown);
            return refuse(result, Fault::CannotMakeFolder, shown, error);
        }
        if (named.folder) {
            step("entry", index++);
            return true;
        }

        std::uint64_t dataOffset = 0;
        ZipFault fault = ZipFault::None;
        if (!zip.dataStart(entry, &dataOffset, &fault)) return refuseZip(result, fault, shown, zip.lastError());
        std::string path = base;
        for (const std::string& part : parts) path = paths::join(path, part);
        win::ScopedHandle file(
            CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            error = GetLastError();
            if (clashes(error, path)) return refuse(result, Fault::SameName, shown);
            return refuse(result, Fault::CannotWrite, shown, error);
        }
        EntryReader reader(zip, entry, dataOffset, input.data(), input.size());
        for (;;) {
            std::size_t got = 0;
            if (!reader.read(output.data(), output.size(), &got, &fault))
                return refuseZip(result, fault, shown, zip.lastError());
            if (got == 0) break;
            DWORD written = 0;
            if (!WriteFile(file.get(), output.data(), static_cast<DWORD>(got), &written, nullptr) || written != got)
                return refuse(result, Fault::CannotWrite, shown, GetLastError());
            done += got;
            if (!progress.report(done)) return refuse(result, Fault::Cancelled);
        }
        FILETIME local, written;
        if (DosDateTimeToFileTime(entry.dosDate, entry.dosTime, &local) && LocalFileTimeToFileTime(&local, &written))
            SetFileTime(file.get(), nullptr, nullptr, &written);
        ++result->files;
        result->bytes += entry.size;
        step("entry", index++);
        if (!progress.report(done)) return refuse(result, Fault::Cancelled);
        return true;
    });
}

}  // namespace

UnpackOutcome outcomeOf(Fault fault)
{
    switch (fault) {
    case Fault::None: return UnpackOutcome::Done;
    case Fault::Cancelled: return UnpackOutcome::Cancelled;
    case Fault::NoLibrary: return UnpackOutcome::NoLibrary;
    case Fault::BadMapName: return UnpackOutcome::BadMapName;
    case Fault::NameTaken: return UnpackOutcome::NameTaken;
    case Fault::CannotRead: return UnpackOutcome::Unreadable;
    case Fault::NotZip:
    case Fault::DamagedArchive:
    case Fault::Crc:
    case Fault::SameName: return UnpackOutcome::Damaged;
    case Fault::Empty: return UnpackOutcome::Empty;
    case Fault::MultiDisk:
    case Fault::Encrypted:
    case Fault::Method: return UnpackOutcome::Unsupported;
    case Fault::BadName:
    case Fault::PathTooLong:
    case Fault::Link: return UnpackOutcome::UnsafeEntry;
    case Fault::Overflow:
    case Fault::SharedData:
    case Fault::EntryRatio:
    case Fault::ArchiveRatio:
    case Fault::NoRatioLimit: return UnpackOutcome::TooLarge;
    case Fault::NoSpace:
    case Fault::SpaceUnknown: return UnpackOutcome::NoSpace;
    case Fault::CannotMakeFolder:
    case Fault::CannotWrite:
    case Fault::CannotMakeWorkFolder:
    case Fault::CannotPlaceMap: return UnpackOutcome::WriteFailed;
    }
    return UnpackOutcome::WriteFailed;
}

bool unpackMapArchive(const std::string& zipPath, const std::string& library, const std::string& mapName,
                      const UnpackOptions& options, UnpackResult* result)
{
    *result = UnpackResult();
    const std::string literalLibrary = paths::literalPath(library);
    if (library.empty() || !files::folderExists(library) || literalLibrary.empty())
        return refuse(result, Fault::NoLibrary);
    if (!isValidMapName(mapName)) return refuse(result, Fault::BadMapName);
    if (options.maxRatio == 0 || options.maxArchiveRatio == 0) return refuse(result, Fault::NoRatioLimit);

    recoverLeftovers(literalLibrary);
    const std::string target = paths::join(literalLibrary, mapName);
    const DWORD targetAttributes = GetFileAttributesA(target.c_str());
    if (targetAttributes != INVALID_FILE_ATTRIBUTES &&
        (!options.replaceExisting || !(targetAttributes & FILE_ATTRIBUTE_DIRECTORY)))
        return refuse(result, Fault::NameTaken);

    ZipFile zip;
    ZipFault fault = ZipFault::None;
    DWORD error = 0;
    if (!zip.open(zipPath, &fault, &error)) return refuseZip(result, fault, std::string(), error);
    Survey plan;
    if (!survey(zip, options, &plan, result)) return false;

    // Every path must stay within MAX_PATH, which the rest of the program
    // (and the shell's copy that installs the map) cannot go beyond.
    const std::string plainLibrary = paths::fullPath(library);
    const int which = plan.stripTop ? 1 : 0;
    if (plainLibrary.size() + 1 + mapName.size() + 1 + plan.longest[which] >= MAX_PATH)
        return refuse(result, Fault::PathTooLong, plan.longestName[which]);
    if (!checkSpace(plainLibrary, plan, options, result)) return false;

    WorkFolder work;
    if (!work.create(literalLibrary, &error)) return refuse(result, Fault::CannotMakeWorkFolder, std::string(), error);
    if (!unpackEntries(zip, plan, work.mapFolder(), options, result)) return false;
    step("unpacked");
    std::string placed;
    if (!work.install(mapName, options.replaceExisting, &error, &placed)) {
        if (error == ERROR_ALREADY_EXISTS && !options.replaceExisting) return refuse(result, Fault::NameTaken);
        return refuse(result, Fault::CannotPlaceMap, std::string(), error);
    }
    result->mapName = placed;
    result->mapFolder = paths::join(library, placed);
    return true;
}

void cleanUpLeftovers(const std::string& library)
{
    const std::string literal = paths::literalPath(library);
    if (!literal.empty()) recoverLeftovers(literal);
}

bool isUnpackWorkFolder(const std::string& name) { return isWorkFolderName(name); }

}  // namespace archive
