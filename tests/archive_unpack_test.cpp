// Unpacking map archives that the tests build themselves (support/zip_writer.h):
// what comes out, what is refused, and that a refusal or a cancel leaves the
// library exactly as it was.
#include <gtest/gtest.h>
#include <windows.h>
#include <zlib.h>

#include <map>
#include <string>
#include <vector>

#include "archive/map_names.h"
#include "archive/map_unpack.h"
#include "support/files.h"
#include "support/zip_writer.h"
#include "ui/boxes/unpack_fault_text.h"

using namespace testing_support;
using archive::UnpackOutcome;
using archive::UnpackOptions;
using archive::UnpackResult;

namespace {

using Tree = std::map<std::string, std::string>;
// The value a tree snapshot gives a folder, so expected trees list folders and files side by side.
const std::string kFolder = kFolderMark;

// The name's bytes go in without the UTF-8 flag and are read as GBK; utf8() below sets that flag.
ZipItem gbk(const std::string& name, const std::string& data = "x", bool deflate = false)
{
    return zipItem(name, data, deflate);
}

ZipItem utf8(const std::string& name, const std::string& data = "x", bool deflate = false)
{
    return zipItem(name, data, deflate, true);
}

// The item with a field set wrong on purpose.
template <typename Change>
ZipItem with(ZipItem item, Change change)
{
    // The item comes in by value and only the copy is changed, so a case can spoil one field
    // inline.
    change(item);
    return item;
}

// An archive that must be refused, and how.
struct Refusal {
    const char* what;
    std::string zip;
    UnpackOutcome outcome;
    std::string entry;  // the entry the reason must name, if any
    // Defaults to the standard limits; only the disk-space case below lifts them.
    UnpackOptions options = UnpackOptions();
};

// An archive of one entry whose name is refused as unsafe, named as it is.
Refusal unsafeName(const char* what, const std::string& name)
{
    // The reason must name the entry exactly as it stands in the archive, slashes or backslashes
    // included.
    return {what, zipArchive({gbk(name)}), UnpackOutcome::UnsafeEntry, name};
}

// A library folder (with a GBK name, as players have them) and a place for
// the archive beside it, in a scratch folder of their own.
class Scratch {
public:
    static const std::string kMap;

    // Creates the library folder at once, so every case starts from an empty library that exists.
    Scratch() { makeDir(library); }
    bool unpack(const std::string& zipBytes, UnpackResult* result, const std::string& name = kMap,
                const UnpackOptions& options = UnpackOptions()) const
    {
        writeFile(zip, zipBytes);
        return archive::unpackMapArchive(zip, library, name, options, result);
    }
    Tree libraryTree() const { return snapshotTree(library); }
    Tree mapTree(const std::string& name = kMap) const { return snapshotTree(library + "\\" + name); }
    // Everything in the scratch folder but the archive.
    Tree aroundTree() const
    {
        Tree tree = snapshotTree(root_.path());
        // unpack writes the archive into the scratch folder, so leaving it out lets a before and
        // after comparison see only what the unpacking changed.
        tree.erase("下载的地图.zip");
        return tree;
    }

private:
    // Declared before library and zip, whose initialisers read it. Members are built in
    // declaration order, so moving it below them would use it before it is built.
    TempDir root_{"qmzip"};

public:
    const std::string library = root_ / "地图库";
    const std::string zip = root_ / "下载的地图.zip";
};

const std::string Scratch::kMap = "冰封王座";

// What the player would be told.
std::string said(const UnpackResult& r) { return ui::unpackFaultText(r, Scratch::kMap); }

}  // namespace

TEST(ArchiveUnpack, Utf8AndGbkNamesBecomeTheSameGbkNames)
{
    // The fixture's point: 淺 ends in the byte of "\" and 亅 in that of "|".
    ASSERT_EQ(std::string("\x9C\x5C"), "淺");
    ASSERT_EQ(std::string("\x81\x7C"), "亅");
    const std::string water = noise(150000, 1);
    ZipItem fromInfoZip = gbk("?.txt", "unicode path");
    // The raw name is "?.txt". The extra field carries a UTF-8 name, and the expected tree shows
    // that name in use.
    fromInfoZip.extra = unicodePathField("?.txt", u8"统一码.txt");

    Scratch s;
    UnpackResult r;
    ASSERT_TRUE(s.unpack(zipArchive({
                             utf8(u8"说明.txt", "readme"),
                             gbk("地形/高原.ini", "[高原]\r\n", true),
                             utf8(u8"地形/河流/水.dat", water, true),
                             gbk("淺/灘.txt", "shallow"),
                             utf8(u8"淺/亅.txt", "hook", true),
                             gbk("亅淺.txt", "both"),
                             gbk("空/", ""),
                             utf8(u8"地形/空的/", ""),
                             fromInfoZip,
                         }),
                         &r))
        << said(r);
    EXPECT_EQ(UnpackOutcome::Done, r.outcome);
    // mapFolder is the library joined with the asked name; nothing from the archive's own folder
    // names goes into it.
    EXPECT_EQ(s.library + "\\" + Scratch::kMap, r.mapFolder);
    const Tree expected = {
        {"说明.txt", "readme"},   {"地形", kFolder},          {"地形\\高原.ini", "[高原]\r\n"},
        {"地形\\河流", kFolder},  {"地形\\河流\\水.dat", water}, {"地形\\空的", kFolder},
        {"淺", kFolder},         {"淺\\灘.txt", "shallow"},  {"淺\\亅.txt", "hook"},
        {"亅淺.txt", "both"},     {"空", kFolder},            {"统一码.txt", "unicode path"},
    };
    EXPECT_EQ("", describeDifference(expected, s.mapTree()));
    // Twelve entries under the map plus the map's own folder make 13 entries in the library.
    EXPECT_EQ(expected.size() + 1, s.libraryTree().size()) << "only the map in the library";
    // Seven files and five folders: 地形, 地形\河流, 地形\空的, 淺 and 空, counting folders that come only
    // from entry paths.
    EXPECT_EQ(7u, r.files);
    EXPECT_EQ(5u, r.folders);
}

TEST(ArchiveUnpack, OneTopFolderIsDroppedAndNothingElse)
{
    struct Case {
        const char* what;
        std::vector<std::string> names;  // GBK; every file holds "x"
        Tree expected;
    };
    // Only a single common top folder is dropped, and its two spellings Map and MAP count as one.
    // __MACOSX entries are left out of the decision and out of the map. A loose file or a second
    // folder keeps every path as it is.
    const Case cases[] = {
        {"all inside one folder", {"图/a.txt", "图/b/c.txt"}, {{"a.txt", "x"}, {"b", kFolder}, {"b\\c.txt", "x"}}},
        {"with the folder's own entry", {"图/", "图/a.txt"}, {{"a.txt", "x"}}},
        {"the folder alone", {"图/"}, {}},
        {"the folder in two spellings", {"Map/a.txt", "MAP/b.txt"}, {{"a.txt", "x"}, {"b.txt", "x"}}},
        {"beside macOS's resource forks", {"图/a.txt", "__MACOSX/", "__MACOSX/图/._a.txt"}, {{"a.txt", "x"}}},
        {"a file beside the folder", {"图/a.txt", "说明.txt"}, {{"图", kFolder}, {"图\\a.txt", "x"}, {"说明.txt", "x"}}},
        {"two folders", {"图/a.txt", "另/b.txt"}, {{"图", kFolder}, {"图\\a.txt", "x"}, {"另", kFolder}, {"另\\b.txt", "x"}}},
        {"one file", {"图.txt"}, {{"图.txt", "x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ZipItem> items;
        // A name ending in '/' is a folder entry and gets no data.
        for (const std::string& name : c.names) items.push_back(gbk(name, name.back() == '/' ? "" : "x"));
        Scratch s;
        UnpackResult r;
        // A fatal failure returns from the whole test, so the cases after it are not run.
        ASSERT_TRUE(s.unpack(zipArchive(items), &r)) << said(r);
        EXPECT_EQ("", describeDifference(c.expected, s.mapTree()));
    }
}

TEST(ArchiveUnpack, LayoutsArchiversWriteAreRead)
{
    // Every item gets the same flags, ZIP64 choice, made-by value and external attributes, so each
    // case differs from a plain archive in one layout feature only.
    auto items = [](std::uint16_t flags, bool zip64, std::uint16_t madeBy, std::uint32_t attributes = 0) {
        std::vector<ZipItem> list = {gbk("说明.txt", "readme", true), gbk("子/地形.dat", noise(3000, 6)),
                                     gbk("子/单位.ini", "units", true)};
        for (ZipItem& item : list) {
            item.flags = flags;
            item.zip64 = zip64;
            item.madeBy = madeBy;
            item.externalAttributes = attributes;
        }
        return list;
    };
    const Tree expected = {{"说明.txt", "readme"}, {"子", kFolder}, {"子\\地形.dat", noise(3000, 6)},
                           {"子\\单位.ini", "units"}};
    ZipLayout commented;
    // The comment contains the end-record signature, so a reader that searches backward for the
    // signature would land inside the comment; the archive must still read.
    commented.comment = std::string("来自论坛 PK\x05\x06 的地图");
    ZipLayout zip64End;
    zip64End.zip64End = true;
    Tree withFolder = expected;
    withFolder["空"] = kFolder;
    std::vector<ZipItem> ntfsFolder = items(0, false, 20);
    // No trailing slash: only the directory attribute marks this entry as a folder.
    ntfsFolder.push_back(with(gbk("空", ""), [](ZipItem& i) {
        i.madeBy = 0x0A14;  // NTFS
        i.externalAttributes = FILE_ATTRIBUTE_DIRECTORY;
    }));
    // Some writers deflate a folder's nothing: two bytes that unpack to no
    // bytes.
    ASSERT_EQ(2u, deflateRaw("").size());
    // A folder entry whose empty content is stored deflated, as those two bytes.
    std::vector<ZipItem> deflatedFolder = items(0, false, 20);
    deflatedFolder.push_back(gbk("空/", "", true));
    std::vector<ZipItem> deflatedNtfsFolder = ntfsFolder;
    deflatedNtfsFolder.back().deflate = true;

    struct Case {
        const char* what;
        std::string zip;
        const Tree& expected;
    };
    const Case cases[] = {
        {"a comment holding an end signature", zipArchive(items(0, false, 20), commented), expected},
        {"ZIP64 end record and extra fields", zipArchive(items(0, true, 20), zip64End), expected},
        {"data descriptors", zipArchive(items(0x0008, false, 20)), expected},
        {"made on Unix", zipArchive(items(0, false, 0x031E)), expected},
        {"made on Unix with its file modes", zipArchive(items(0, false, 0x031E, 0100644u << 16)), expected},
        {"a folder marked by its attribute alone", zipArchive(ntfsFolder), withFolder},
        {"a folder whose nothing is deflated", zipArchive(deflatedFolder), withFolder},
        {"a folder marked by its attribute, its nothing deflated", zipArchive(deflatedNtfsFolder), withFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s;
        UnpackResult r;
        ASSERT_TRUE(s.unpack(c.zip, &r)) << said(r);
        EXPECT_EQ("", describeDifference(c.expected, s.mapTree()));
    }
}

TEST(ArchiveUnpack, RefusedArchivesLeaveTheLibraryAsItWas)
{
    const std::string good = zipArchive({gbk("图/a.txt", noise(5000, 2), true), gbk("图/b.txt", "bbb")});
    UnpackOptions noRatioLimit;
    // Lifts both ratio limits, so the entry declaring 2^52 bytes is refused for disk space rather
    // than for its ratio.
    noRatioLimit.ratioFreeBytes = UINT64_MAX;
    noRatioLimit.archiveRatioFreeBytes = UINT64_MAX;

    // Each case names its outcome and, where one entry is to blame, that entry. A control byte or
    // bytes that are not valid text appear there as \x escapes.
    const Refusal cases[] = {
        {"not an archive", "PK but no more", UnpackOutcome::Damaged, ""},
        {"cut in half", good.substr(0, good.size() / 2), UnpackOutcome::Damaged, ""},
        {"last byte missing", good.substr(0, good.size() - 1), UnpackOutcome::Damaged, ""},
        {"no entries", zipArchive({}), UnpackOutcome::Empty, ""},
        {"only resource forks", zipArchive({gbk("__MACOSX/._a")}), UnpackOutcome::Empty, ""},
        {"a wrong CRC-32 after a good entry",
         zipArchive({gbk("a.txt", noise(70000, 3), true),
                     with(gbk("b.txt", "bbb", true), [](ZipItem& i) { i.crc = 0x12345678; })}),
         UnpackOutcome::Damaged, "b.txt"},
        {"encrypted", zipArchive({with(gbk("秘密.txt"), [](ZipItem& i) { i.flags = 1; })}), UnpackOutcome::Unsupported,
         "秘密.txt"},
        {"AES", zipArchive({with(gbk("aes.txt"), [](ZipItem& i) { i.method = 99; })}), UnpackOutcome::Unsupported,
         "aes.txt"},
        {"bzip2", zipArchive({with(gbk("bz.txt"), [](ZipItem& i) { i.method = 12; })}), UnpackOutcome::Unsupported,
         "bz.txt"},
        {"shorter than declared", zipArchive({with(gbk("a.txt", "abc", true), [](ZipItem& i) { i.size = 4; })}),
         UnpackOutcome::Damaged, "a.txt"},
        {"stored size disagrees", zipArchive({with(gbk("a.txt", "abc"), [](ZipItem& i) { i.size = 2; })}),
         UnpackOutcome::Damaged, "a.txt"},
        {"one file twice", zipArchive({gbk("a.txt"), gbk("a.txt")}), UnpackOutcome::Damaged, "a.txt"},
        {"a folder declaring bytes", zipArchive({gbk("a.txt"), with(gbk("空/", ""), [](ZipItem& i) { i.size = 3; })}),
         UnpackOutcome::Damaged, "空/"},
        {"a folder whose packed bytes unpack to some",
         zipArchive({gbk("a.txt"), with(gbk("空/", "", true), [](ZipItem& i) { i.packed = deflateRaw("abc"); })}),
         UnpackOutcome::TooLarge, "空/"},
        {"a folder whose packed bytes are no deflate stream",
         zipArchive({gbk("a.txt"), with(gbk("空/", "", true), [](ZipItem& i) { i.packed = std::string("\xFF\xFF"); })}),
         UnpackOutcome::Damaged, "空/"},
        {"one file in two spellings", zipArchive({gbk("图/A.txt"), gbk("图/a.txt")}), UnpackOutcome::Damaged, "图/a.txt"},
        {"a file where a folder goes", zipArchive({gbk("a"), gbk("a/b.txt")}), UnpackOutcome::Damaged, "a/b.txt"},
        {"a zip bomb", zipArchive({gbk("zeros.dat", std::string(8 << 20, '\0'), true)}), UnpackOutcome::TooLarge,
         "zeros.dat"},
        {"more bytes than declared",
         zipArchive({with(gbk("zeros.dat", std::string(2 << 20, '\0'), true), [](ZipItem& i) { i.size = 1000; })}),
         UnpackOutcome::TooLarge, "zeros.dat"},
        {"more than the disk holds",
         zipArchive({with(gbk("huge.dat", "x", true), [](ZipItem& i) { i.size = 1ull << 52; })}), UnpackOutcome::NoSpace,
         "", noRatioLimit},
        unsafeName("parent folder", "../evil.txt"),
        unsafeName("parent folder deeper", "图/../../evil.txt"),
        unsafeName("parent folder with backslashes", "图\\..\\..\\evil.txt"),
        unsafeName("drive and root", "C:\\evil.txt"),
        unsafeName("drive-relative", "c:evil.txt"),
        unsafeName("root", "/evil.txt"),
        unsafeName("root with a backslash", "\\evil.txt"),
        unsafeName("network path", "\\\\server\\share\\evil.txt"),
        unsafeName("device", "CON"),
        unsafeName("device with extension", "图/nul.txt"),
        unsafeName("device before a space", "aux .ini"),
        unsafeName("device as a folder", "com9/a.txt"),
        unsafeName("printer port", "LPT1.dat"),
        unsafeName("stream name", "a.txt:hidden"),
        unsafeName("wildcard", "a*.txt"),
        unsafeName("pipe", "a|b.txt"),
        unsafeName("angle bracket", "<a>.txt"),
        unsafeName("quote", "\"a\".txt"),
        unsafeName("question mark", "a?.txt"),
        {"control byte", zipArchive({gbk(std::string("a\x01.txt"))}), UnpackOutcome::UnsafeEntry, "a\\x01.txt"},
        unsafeName("ends in a dot", "图/a."),
        unsafeName("folder ends in a space", "a /b.txt"),
        unsafeName("empty part", "a//b.txt"),
        unsafeName("dot part", "./a.txt"),
        {"flagged UTF-8 that is not", zipArchive({utf8("\xC3(.txt")}), UnpackOutcome::UnsafeEntry, "\\xC3(.txt"},
        {"a character GBK lacks", zipArchive({utf8(u8"\U0001F600.txt")}), UnpackOutcome::UnsafeEntry,
         "\\xF0\\x9F\\x98\\x80.txt"},
        {"a lone GBK lead byte", zipArchive({gbk("a\x81")}), UnpackOutcome::UnsafeEntry, "a\\x81"},
        unsafeName("a path too long", "图/" + std::string(240, 'a')),
        {"a symbolic link made on Unix",
         zipArchive({gbk("图/a.txt"), with(gbk("图/link", "../../../Windows/win.ini"), [](ZipItem& i) {
                         // Host 3 in the made-by high byte, with the file-type bits 0120000 in the
                         // high half of the attributes, marks a symbolic link whose data is its
                         // target.
                         i.madeBy = 0x031E;
                         i.externalAttributes = 0120777u << 16;
                     })}),
         UnpackOutcome::UnsafeEntry, "图/link"},
        {"a symbolic link made on macOS",
         zipArchive({with(gbk("图/link/", ""), [](ZipItem& i) {
             // The same link type bits under another host byte, on a name ending in '/', must be
             // refused too.
             i.madeBy = 0x1314;
             i.externalAttributes = 0120755u << 16;
         })}),
         UnpackOutcome::UnsafeEntry, "图/link/"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s;
        // A map of another name is planted first, so each refusal also has to leave an existing
        // map untouched.
        writeTreeFile(s.library, "旧图\\单位.ini", "old");
        const Tree before = s.aroundTree();
        UnpackResult r;
        ASSERT_FALSE(s.unpack(c.zip, &r, Scratch::kMap, c.options));
        EXPECT_EQ(c.outcome, r.outcome) << said(r);
        EXPECT_EQ(c.entry, r.entry) << said(r);
        if (!c.entry.empty()) {
            // The entry must also appear in the text the player is shown.
            EXPECT_NE(std::string::npos, said(r).find(c.entry)) << said(r);
        }
        EXPECT_FALSE(said(r).empty());
        // aroundTree covers the whole scratch root, so anything put beside the library would show
        // as a difference too.
        EXPECT_EQ("", describeDifference(before, s.aroundTree()));
    }
}

namespace {

// `count` entries of `size` zero bytes, all packed from one deflate stream
// made once: about 1,000:1 each, and each alone under the entry limit.
std::string manyZeros(int count, std::size_t size)
{
    const std::string zeros(size, '\0');
    // One item with its packed bytes and CRC is copied under each name, so the zeros are
    // compressed once however many entries there are.
    ZipItem item = gbk("", "", true);
    item.packed = deflateRaw(zeros);
    item.size = size;
    // The item's data is empty, so the CRC of the zeros is set here to match what `packed` unpacks
    // to.
    item.crc = static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(zeros.data()),
                                                static_cast<uInt>(zeros.size())));
    std::vector<ZipItem> items;
    for (int i = 0; i < count; ++i) {
        item.name = "图/" + std::to_string(i) + ".dat";
        items.push_back(item);
    }
    return zipArchive(items);
}

}  // namespace

TEST(ArchiveUnpack, EntriesThatTogetherDeclareTooMuchForTheArchiveAreRefused)
{
    UnpackOptions smallArchives;
    // Going by the cases below, up to 1 MiB declared in all passes whatever the ratio. Above that,
    // the declared total must stay within maxArchiveRatio times the archive's size.
    smallArchives.archiveRatioFreeBytes = 1u << 20;
    struct Case {
        const char* what;
        std::string zip;
        UnpackOptions options;
        bool refused;
    };
    const Case cases[] = {
        // 200 MB from about 220 KB: each entry is under 1 MiB, so no entry
        // limit applies.
        {"200 entries of a million zero bytes", manyZeros(200, 1000000), UnpackOptions(), true},
        {"1.2 MB of zeros past a 1 MiB allowance", manyZeros(3, 400000), smallArchives, true},
        {"800 KB of zeros within a 1 MiB allowance", manyZeros(2, 400000), smallArchives, false},
        {"1.2 MB that packs as it is",
         zipArchive({gbk("图/a.dat", noise(400000, 1), true), gbk("图/b.dat", noise(400000, 2), true),
                     gbk("图/c.dat", noise(400000, 3), true)}),
         smallArchives, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s;
        UnpackResult r;
        // unpack must return true exactly when the case is not refused. Refused cases then check
        // the reported fault and sizes.
        EXPECT_EQ(!c.refused, s.unpack(c.zip, &r, Scratch::kMap, c.options)) << said(r);
        if (!c.refused) continue;
        EXPECT_EQ(UnpackOutcome::TooLarge, r.outcome);
        EXPECT_EQ(archive::Fault::ArchiveRatio, r.fault);
        // The result carries the ratio in force, the archive's size in bytes and a declared total
        // above their product.
        EXPECT_EQ(c.options.maxArchiveRatio, r.sizes.ratio);
        EXPECT_EQ(c.zip.size(), r.sizes.archive);
        EXPECT_GT(r.sizes.declared, c.options.maxArchiveRatio * r.sizes.archive);
        EXPECT_NE(std::string::npos, said(r).find("远超正常地图")) << said(r);
        EXPECT_TRUE(s.libraryTree().empty()) << "nothing written";
    }
}

namespace {

// The disk the next unpack sees (a reader is a plain function).
struct FakeDisk {
    bool readable;
    files::DiskSpace space;
    DWORD error;
} g_disk;

// Answers every free-space query from g_disk, whatever the path, because a plain function pointer
// carries no state of its own.
bool readFakeDisk(const std::string&, files::DiskSpace* space, DWORD* error)
{
    *space = g_disk.space;
    *error = g_disk.error;
    return g_disk.readable;
}

}  // namespace

TEST(ArchiveUnpack, TheDiskKeepsItsReserveAndAnUnknownFreeSpaceRefuses)
{
    constexpr std::uint64_t MiB = 1u << 20, GiB = 1u << 30;
    // 100 KB to write: the free space above each reserve below is either
    // enough with room over or half of what is needed.
    const std::string zip = zipArchive({gbk("图/a.dat", noise(100000, 7))});
    struct Case {
        const char* what;
        FakeDisk disk;
        bool done;
        std::uint64_t reserve;  // of a refusal
    };
    // On 100 GiB the reserve is 5 %, that is 5 GiB. 5 GiB + 1 MiB free leaves about 1 MiB over it
    // for 100 KB, while 5 GiB + 50,000 leaves half of what is needed. On a 1 GiB disk, 5 % is
    // about 51 MiB, and the refused case reports 200 MiB, the larger of the two.
    const Case cases[] = {
        {"5 % of a 100 GiB disk kept", {true, {5 * GiB + MiB, 100 * GiB}, 0}, true, 0},
        {"5 % of a 100 GiB disk not kept", {true, {5 * GiB + 50000, 100 * GiB}, 0}, false, 5 * GiB},
        {"200 MiB of a 1 GiB disk kept", {true, {200 * MiB + MiB, GiB}, 0}, true, 0},
        {"200 MiB of a 1 GiB disk not kept", {true, {200 * MiB + 50000, GiB}, 0}, false, 200 * MiB},
        {"the free space cannot be read", {false, {}, ERROR_NOT_READY}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // readFakeDisk reads g_disk during the unpack, so it is set before each case's run.
        g_disk = c.disk;
        UnpackOptions options;
        options.diskSpace = readFakeDisk;
        Scratch s;
        UnpackResult r;
        EXPECT_EQ(c.done, s.unpack(zip, &r, Scratch::kMap, options)) << said(r);
        if (c.done) continue;
        EXPECT_EQ(UnpackOutcome::NoSpace, r.outcome);
        EXPECT_TRUE(s.libraryTree().empty()) << "nothing written";
        // An unreadable disk also refuses, with SpaceUnknown and the reader's error code passed
        // through, and with no sizes to check.
        if (!c.disk.readable) {
            EXPECT_EQ(archive::Fault::SpaceUnknown, r.fault);
            EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_READY), r.error);
            continue;
        }
        EXPECT_EQ(archive::Fault::NoSpace, r.fault);
        EXPECT_EQ(c.reserve, r.sizes.reserve);
        EXPECT_EQ(c.disk.space.free, r.sizes.free);
        // The declared total is at least the 100,000 bytes of the one file.
        EXPECT_GE(r.sizes.declared, 100000u);
    }
}

TEST(ArchiveUnpack, ProgressCountsUpToTheTotalAndCancelRemovesEverything)
{
    const std::vector<ZipItem> items = {gbk("图/a.dat", noise(300000, 4), true), gbk("图/空.txt", ""),
                                        gbk("图/b.dat", noise(200000, 5))};
    // 300,000 + 0 + 200,000 bytes of file data; the empty file adds nothing to the total.
    const std::uint64_t total = 500000;
    {
        Scratch s;
        std::vector<std::uint64_t> seen;
        bool halfMapShown = false;
        UnpackOptions options;
        options.progress = [&](std::uint64_t done, std::uint64_t all) {
            EXPECT_EQ(total, all);
            seen.push_back(done);
            // The map's name never names an unfinished map.
            if (exists(s.library + "\\" + Scratch::kMap)) halfMapShown = true;
            return true;
        };
        UnpackResult r;
        ASSERT_TRUE(s.unpack(zipArchive(items), &r, Scratch::kMap, options)) << said(r);
        EXPECT_FALSE(halfMapShown);
        ASSERT_GE(seen.size(), 4u);
        // Progress starts at 0, ends on the total and never goes down between calls.
        EXPECT_EQ(0u, seen.front());
        EXPECT_EQ(total, seen.back());
        for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
    }
    {
        Scratch s;
        writeTreeFile(s.library, "旧图\\单位.ini", "old");
        const Tree before = s.libraryTree();
        UnpackOptions options;
        // Returns false from the first report of 100,000 bytes or more, partway through the
        // 500,000, so the cancel comes after writing has begun.
        options.progress = [](std::uint64_t done, std::uint64_t) { return done < 100000; };
        UnpackResult r;
        ASSERT_FALSE(s.unpack(zipArchive(items), &r, Scratch::kMap, options));
        EXPECT_EQ(UnpackOutcome::Cancelled, r.outcome);
        // The cancelled run must leave neither a work folder nor a partial map beside the planted
        // one.
        EXPECT_EQ("", describeDifference(before, s.libraryTree()));
    }
}

TEST(ArchiveUnpack, ReplacingKeepsTheOldMapUnlessTheNewOneIsComplete)
{
    const std::string newMap = zipArchive({gbk("图/新.txt", "new"), gbk("图/单位.ini", "new units", true)});
    const std::string badMap = zipArchive(
        {gbk("图/新.txt", "new"), with(gbk("图/单位.ini", "new units", true), [](ZipItem& i) { i.crc = 1; })});
    // The old map holds a read-only file and a subfolder, and neither may survive a successful
    // replacement.
    const Tree oldTree = {{"单位.ini", "old units"}, {"只读.txt", "read-only"}, {"子", kFolder}, {"子\\旧.txt", "old"}};
    const Tree newTree = {{"新.txt", "new"}, {"单位.ini", "new units"}};

    struct Case {
        const char* what;
        const std::string& zip;
        bool replace;
        bool done;
        UnpackOutcome outcome;
        const Tree& after;
    };
    // A damaged archive keeps the old tree even when replacing is allowed. Without
    // replaceExisting, an existing map name is refused as NameTaken.
    const Case cases[] = {
        {"replaced", newMap, true, true, UnpackOutcome::Done, newTree},
        {"failing archive keeps the old map", badMap, true, false, UnpackOutcome::Damaged, oldTree},
        {"name taken without replacing", newMap, false, false, UnpackOutcome::NameTaken, oldTree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s;
        // Plants the old map under the map's name in each fresh library before unpacking.
        for (const auto& item : oldTree) {
            if (item.second == kFolder) makeDir(s.library + "\\" + Scratch::kMap + "\\" + item.first);
            else writeTreeFile(s.library, Scratch::kMap + "\\" + item.first, item.second);
        }
        // A read-only file cannot be deleted while the attribute is set, so a replacement that
        // removes the old map has to handle it.
        SetFileAttributesA((s.library + "\\" + Scratch::kMap + "\\只读.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        UnpackOptions options;
        options.replaceExisting = c.replace;
        UnpackResult r;
        EXPECT_EQ(c.done, s.unpack(c.zip, &r, Scratch::kMap, options));
        EXPECT_EQ(c.outcome, r.outcome) << said(r);
        EXPECT_EQ("", describeDifference(c.after, s.mapTree()));
        // Nothing else: no work folder, no old map put aside.
        EXPECT_EQ(1u, s.libraryTree().count(Scratch::kMap));
        EXPECT_EQ(c.after.size() + 1, s.libraryTree().size());
    }
}

TEST(ArchiveUnpack, AFileOfTheMapsNameIsNeverReplaced)
{
    Scratch s;
    writeFile(s.library + "\\" + Scratch::kMap, "a file");
    UnpackOptions options;
    options.replaceExisting = true;
    UnpackResult r;
    EXPECT_FALSE(s.unpack(zipArchive({gbk("a.txt")}), &r, Scratch::kMap, options));
    EXPECT_EQ(UnpackOutcome::NameTaken, r.outcome);
    // Even with replaceExisting, a file of the map's name stays byte for byte as it was.
    EXPECT_EQ("a file", readFile(s.library + "\\" + Scratch::kMap));
}

TEST(ArchiveNames, NextFreeNameCountsOnFromTheTakenOne)
{
    struct Case {
        std::vector<std::string> taken;
        std::string asked;
        std::string expected;
    };
    // Numbering starts at 2 and goes up to the first free number. An asked name ending in " (2)"
    // counts on from that number, but " (1)" is not counted on from; it gets " (2)" added. A
    // differently cased name and a file of the same name both count as taken.
    const Case cases[] = {
        {{}, "地图", "地图"},
        {{"地图"}, "地图", "地图 (2)"},
        {{"地图", "地图 (2)", "地图 (3)"}, "地图", "地图 (4)"},
        {{"地图 (2)"}, "地图 (2)", "地图 (3)"},
        {{"地图 (1)"}, "地图 (1)", "地图 (1) (2)"},
        {{"ABC"}, "abc", "abc (2)"},
        {{"file:地图"}, "地图", "地图 (2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        TempDir library("qmnames");
        for (const std::string& name : c.taken) {
            // A "file:" prefix plants a file instead of a folder; substr(5) drops the five prefix
            // characters.
            if (name.rfind("file:", 0) == 0) writeFile(library / name.substr(5), "");
            else makeDir(library / name);
        }
        EXPECT_EQ(c.expected, archive::nextFreeMapName(library.path(), c.asked));
    }
}

TEST(ArchiveNames, MapNameFromTheArchiveAndItsCheck)
{
    // The map name is the file name without a .zip extension, in any letter case; "a.b" has no
    // such extension and stays whole.
    EXPECT_EQ("冰封王座", archive::mapNameFromArchivePath("C:\\下载\\冰封王座.ZIP"));
    EXPECT_EQ("淺", archive::mapNameFromArchivePath("C:\\下载\\淺.zip"));
    EXPECT_EQ("a.b", archive::mapNameFromArchivePath("a.b"));
    // Refused: empty and dot-only names, separators, device names, a trailing dot or space, a
    // colon, and the shape of the unpacker's work folders. A leading dot or tilde alone is fine,
    // as is the work-folder name without the part after the dash.
    for (const char* bad : {"", ".", "..", "a\\b", "a/b", "CON", "a.", "a ", "a:b", "~Quenmark解压中-0000ABCD.tmp"})
        EXPECT_FALSE(archive::isValidMapName(bad)) << bad;
    for (const char* good : {"淺", "亅", "地图 (2)", ".地图", "~Quenmark解压中.tmp"})
        EXPECT_TRUE(archive::isValidMapName(good)) << good;
}
