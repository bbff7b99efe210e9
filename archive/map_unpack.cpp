#include "archive/map_unpack.h"

#include <algorithm>
#include <vector>

#include "archive/entry_name.h"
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

std::string sizeText(std::uint64_t bytes)
{
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    if (bytes < 1024) return std::to_string(bytes) + " 字节";
    std::size_t unit = 0;
    std::uint64_t scale = 1024;
    while (unit + 1 < sizeof(kUnits) / sizeof(kUnits[0]) && bytes / scale >= 1024) {
        scale *= 1024;
        ++unit;
    }
    const std::uint64_t tenths = bytes / (scale / 10 ? scale / 10 : 1);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + kUnits[unit];
}

bool refuse(UnpackResult* result, Outcome outcome, const std::string& reason, const std::string& entry = std::string())
{
    result->outcome = outcome;
    result->reason = reason;
    result->entry = entry;
    return false;
}

std::string quoted(const std::string& entry) { return "“" + entry + "”"; }

const char* nameFaultText(NameFault fault)
{
    switch (fault) {
    case NameFault::NotUtf8: return "的名字标为 UTF-8，却不是 UTF-8 文字";
    case NameFault::NotGbk: return "的名字不是 GBK 文字";
    case NameFault::NoGbkForm: return "的名字里有 GBK 没有的字";
    case NameFault::Empty: return "的名字为空，或有一级为空";
    case NameFault::Absolute: return "是绝对路径，会写到地图文件夹之外";
    case NameFault::DotName: return "含有“.”或“..”，会写到地图文件夹之外";
    case NameFault::Device: return "是 Windows 的设备名";
    case NameFault::BadCharacter: return "含有 Windows 文件名不能用的字符";
    case NameFault::EndsInDotOrSpace: return "以点或空格结尾，Windows 会把它当成另一个名字";
    case NameFault::TooLong: return "有一级名字超过 255 个字";
    case NameFault::None: break;
    }
    return "";
}

bool refuseZip(UnpackResult* result, ZipFault fault, const std::string& entry, DWORD error = 0)
{
    const std::string who = entry.empty() ? std::string() : "条目" + quoted(entry);
    result->error = error;
    switch (fault) {
    case ZipFault::Unreadable:
        return refuse(result, Outcome::Unreadable, "无法读取压缩包（错误 " + std::to_string(error) + "）", entry);
    case ZipFault::NotZip:
        return refuse(result, Outcome::Damaged, "这不是 zip 压缩包，或者文件不完整", entry);
    case ZipFault::MultiDisk:
        return refuse(result, Outcome::Unsupported, "这是分卷压缩包的一部分，不支持分卷压缩包", entry);
    case ZipFault::Encrypted:
        return refuse(result, Outcome::Unsupported, who + "有密码保护，无法解压", entry);
    case ZipFault::Method:
        return refuse(result, Outcome::Unsupported, who + "的压缩方式不支持：只能解压存储和 Deflate 方式", entry);
    case ZipFault::Crc:
        return refuse(result, Outcome::Damaged, who + "校验不符（CRC-32），压缩包已损坏", entry);
    case ZipFault::Overflow:
        return refuse(result, Outcome::TooLarge, who + "解压出的数据超过它声明的大小，疑似压缩炸弹", entry);
    case ZipFault::Damaged:
    case ZipFault::None:
        break;
    }
    return refuse(result, Outcome::Damaged, entry.empty() ? "压缩包已损坏" : "压缩包已损坏：" + who + "的数据有误",
                  entry);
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
    if (fault != NameFault::None) {
        const std::string shown = printableName(raw, false);
        return refuse(result, Outcome::UnsafeEntry, "条目" + quoted(shown) + nameFaultText(fault), shown);
    }
    fault = splitEntryPath(named->gbk, &named->path);
    if (fault != NameFault::None)
        return refuse(result, Outcome::UnsafeEntry, "条目" + quoted(named->shown()) + nameFaultText(fault),
                      named->shown());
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
        if (entry.encrypted()) return refuseZip(result, ZipFault::Encrypted, shown);
        if (entry.method != kStored && entry.method != kDeflated) return refuseZip(result, ZipFault::Method, shown);
        std::uint64_t dataOffset = 0;
        ZipFault fault = ZipFault::None;
        if (!zip.dataStart(entry, &dataOffset, &fault)) return refuseZip(result, fault, shown, zip.lastError());
        if (named.folder && (entry.size || entry.compressedSize)) return refuseZip(result, ZipFault::Damaged, shown);
        if (entry.method == kStored && entry.size != entry.compressedSize)
            return refuseZip(result, ZipFault::Damaged, shown);
        // Entries that share their bytes (the way the non-recursive zip
        // bombs multiply one deflate stream) need more room than the file
        // has for its local records.
        recordBytes = addCapped(recordBytes, addCapped(dataOffset - entry.localOffset, entry.compressedSize));
        if (recordBytes > zip.directoryOffset())
            return refuse(result, Outcome::TooLarge, "条目" + quoted(shown) + "与其他条目共用数据，疑似压缩炸弹", shown);
        const std::uint64_t ratioFloor = entry.size / options.maxRatio + (entry.size % options.maxRatio ? 1 : 0);
        if (entry.size > options.ratioFreeBytes && entry.compressedSize < ratioFloor)
            return refuse(result, Outcome::TooLarge,
                          "条目" + quoted(shown) + "声明解压后有 " + sizeText(entry.size) + "，是压缩数据的 " +
                              std::to_string(options.maxRatio) + " 倍以上，疑似压缩炸弹",
                          shown);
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
    if (out->entries == 0) return refuse(result, Outcome::Empty, "压缩包里没有文件");
    out->stripTop = single;
    return true;
}

// Makes the folders parts[0 .. count) below `base`. `known` is the deepest
// folder made last time; the folders above it are not made again.
bool makeFolders(const std::string& base, const std::vector<std::string>& parts, std::size_t count, std::string* known,
                 std::uint64_t* made, DWORD* error)
{
    std::string relative;
    for (std::size_t i = 0; i < count; ++i) {
        relative += (i ? "\\" : "") + parts[i];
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
    if (!progress.report(0)) return refuse(result, Outcome::Cancelled, "已取消");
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
            if (error == ERROR_ALREADY_EXISTS)
                return refuse(result, Outcome::Damaged, "条目" + quoted(shown) + "与另一个条目同名", shown);
            result->error = error;
            return refuse(result, Outcome::WriteFailed,
                          "无法为" + quoted(shown) + "建立文件夹（错误 " + std::to_string(error) + "）", shown);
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
            if (clashes(error, path))
                return refuse(result, Outcome::Damaged, "条目" + quoted(shown) + "与另一个条目同名", shown);
            result->error = error;
            return refuse(result, Outcome::WriteFailed,
                          "无法写入" + quoted(shown) + "（错误 " + std::to_string(error) + "）", shown);
        }
        EntryReader reader(zip, entry, dataOffset, input.data(), input.size());
        for (;;) {
            std::size_t got = 0;
            if (!reader.read(output.data(), output.size(), &got, &fault))
                return refuseZip(result, fault, shown, zip.lastError());
            if (got == 0) break;
            DWORD written = 0;
            if (!WriteFile(file.get(), output.data(), static_cast<DWORD>(got), &written, nullptr) || written != got) {
                result->error = GetLastError();
                return refuse(result, Outcome::WriteFailed,
                              "无法写入" + quoted(shown) + "（错误 " + std::to_string(result->error) + "）", shown);
            }
            done += got;
            if (!progress.report(done)) return refuse(result, Outcome::Cancelled, "已取消");
        }
        FILETIME local, written;
        if (DosDateTimeToFileTime(entry.dosDate, entry.dosTime, &local) && LocalFileTimeToFileTime(&local, &written))
            SetFileTime(file.get(), nullptr, nullptr, &written);
        ++result->files;
        result->bytes += entry.size;
        step("entry", index++);
        if (!progress.report(done)) return refuse(result, Outcome::Cancelled, "已取消");
        return true;
    });
}

}  // namespace

bool unpackMapArchive(const std::string& zipPath, const std::string& library, const std::string& mapName,
                      const UnpackOptions& options, UnpackResult* result)
{
    *result = UnpackResult();
    const std::string literalLibrary = paths::literalPath(library);
    if (library.empty() || !files::folderExists(library) || literalLibrary.empty())
        return refuse(result, Outcome::NoLibrary, "地图库文件夹不存在");
    if (!isValidMapName(mapName))
        return refuse(result, Outcome::BadMapName, quoted(printableName(mapName, true)) + "不能用作地图文件夹的名字");
    if (options.maxRatio == 0) return refuse(result, Outcome::TooLarge, "压缩比上限不能为 0");

    recoverLeftovers(literalLibrary);
    const std::string target = paths::join(literalLibrary, mapName);
    const DWORD targetAttributes = GetFileAttributesA(target.c_str());
    if (targetAttributes != INVALID_FILE_ATTRIBUTES &&
        (!options.replaceExisting || !(targetAttributes & FILE_ATTRIBUTE_DIRECTORY)))
        return refuse(result, Outcome::NameTaken, "地图库里已经有" + quoted(mapName));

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
        return refuse(result, Outcome::UnsafeEntry,
                      "条目" + quoted(plan.longestName[which]) + "放进地图文件夹后路径太长（超过 " +
                          std::to_string(MAX_PATH - 1) + " 字节）",
                      plan.longestName[which]);

    ULARGE_INTEGER available;
    if (GetDiskFreeSpaceExA(paths::join(plainLibrary, std::string()).c_str(), &available, nullptr, nullptr) &&
        available.QuadPart < plan.space)
        return refuse(result, Outcome::NoSpace,
                      "解压需要 " + sizeText(plan.space) + "，磁盘只剩 " + sizeText(available.QuadPart));

    WorkFolder work;
    if (!work.create(literalLibrary, &error)) {
        result->error = error;
        return refuse(result, Outcome::WriteFailed,
                      "无法在地图库里建立解压用的文件夹（错误 " + std::to_string(error) + "）");
    }
    if (!unpackEntries(zip, plan, work.mapFolder(), options, result)) return false;
    step("unpacked");
    if (!work.install(mapName, options.replaceExisting, &error)) {
        result->error = error;
        if (error == ERROR_ALREADY_EXISTS && !options.replaceExisting)
            return refuse(result, Outcome::NameTaken, "地图库里已经有" + quoted(mapName));
        return refuse(result, Outcome::WriteFailed,
                      "无法把地图放到" + quoted(mapName) + "（错误 " + std::to_string(error) + "）");
    }
    result->mapFolder = paths::join(library, mapName);
    return true;
}

void cleanUpLeftovers(const std::string& library)
{
    const std::string literal = paths::literalPath(library);
    if (!literal.empty()) recoverLeftovers(literal);
}

bool isUnpackWorkFolder(const std::string& name) { return isWorkFolderName(name); }

}  // namespace archive
