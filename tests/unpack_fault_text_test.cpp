// The window's words for an archive that cannot become a map: every fault
// the unpack returns gets a sentence, and the sentence carries the entry,
// the figures and the system's reason that the fault comes with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/map_unpack.h"
#include "common/system_reason.h"
#include "ui/boxes/unpack_fault_text.h"

using archive::Fault;
using archive::UnpackResult;

namespace {

// Sets the outcome through archive::outcomeOf, so each row has the outcome the unpack pairs with
// its fault. Entry and error stay empty or 0 unless given.
UnpackResult resultOf(Fault fault, const std::string& entry = std::string(), unsigned long error = 0)
{
    UnpackResult r;
    r.fault = fault;
    r.outcome = archive::outcomeOf(fault);
    r.entry = entry;
    r.error = error;
    return r;
}

// The system's own words for an error, as the sentences carry them.
std::string reason(unsigned long error) { return "原因：" + text::systemReason(error); }

}  // namespace

// Each row pairs a result with the pieces its sentence must contain, and every row then gets the
// same checks.
TEST(UnpackFaultText, EveryFaultIsWordedWithWhatItComesWith)
{
    struct Row {
        UnpackResult result;
        std::vector<std::string> parts;  // each must be in the sentence
    };
    UnpackResult entryRatio = resultOf(Fault::EntryRatio, "zeros.dat");
    // 8u << 20 is 8,388,608 bytes, which must read as 8.0 MB.
    entryRatio.sizes.declared = 8u << 20;
    entryRatio.sizes.ratio = 400;
    UnpackResult archiveRatio = resultOf(Fault::ArchiveRatio);
    // 200,000,000 bytes over 1,048,576 is 190.73, shown as 190.7 MB; 220,000 bytes over 1,024 is
    // 214.84, shown as 214.8 KB.
    archiveRatio.sizes.declared = 200000000;
    archiveRatio.sizes.archive = 220000;
    archiveRatio.sizes.ratio = 100;
    UnpackResult noSpace = resultOf(Fault::NoSpace);
    // 3 << 30 bytes reads as 3.0 GB, 1536 << 20 as 1.5 GB and 200 << 20 as 200.0 MB: figures use
    // powers of 1024 with one decimal.
    noSpace.sizes.declared = 3ull << 30;
    noSpace.sizes.free = 1536ull << 20;
    noSpace.sizes.reserve = 200ull << 20;
    UnpackResult badName = resultOf(Fault::BadName, "图/nul.txt");
    badName.nameFault = archive::NameFault::Device;

    // Rows that carry a system error number expect reason() of that number, so the number is
    // checked only through the system's own words.
    const Row rows[] = {
        {resultOf(Fault::Cancelled), {"已取消"}},
        {resultOf(Fault::NoLibrary), {"地图目录不存在"}},
        {resultOf(Fault::BadMapName), {"“冰封王座”", "不能用作地图文件夹的名字"}},
        {resultOf(Fault::NameTaken), {"地图目录里已经有“冰封王座”"}},
        {resultOf(Fault::CannotRead, "", 32), {"无法读取压缩包", reason(32)}},
        {resultOf(Fault::NotZip), {"不是 zip 压缩包"}},
        {resultOf(Fault::DamagedArchive), {"压缩包已损坏"}},
        {resultOf(Fault::DamagedArchive, "a.txt"), {"压缩包已损坏", "“a.txt”"}},
        {resultOf(Fault::Crc, "b.txt"), {"“b.txt”", "压缩包已损坏"}},
        {resultOf(Fault::SameName, "图/a.txt"), {"“图/a.txt”", "同名"}},
        {resultOf(Fault::Empty), {"没有文件"}},
        {resultOf(Fault::MultiDisk), {"分卷"}},
        {resultOf(Fault::Encrypted, "秘密.txt"), {"“秘密.txt”", "密码"}},
        {resultOf(Fault::Method, "bz.txt"), {"“bz.txt”", "压缩方式", "解压软件"}},
        {badName, {"“图/nul.txt”", "设备名"}},
        {resultOf(Fault::PathTooLong, "图/aaa"), {"“图/aaa”", "路径太长", "259"}},
        {resultOf(Fault::Link, "图/link"), {"“图/link”", "符号链接"}},
        {resultOf(Fault::Overflow, "zeros.dat"), {"“zeros.dat”", "比它声明的大", "没有解压"}},
        {resultOf(Fault::SharedData, "b.dat"), {"“b.dat”", "共用同一份内容", "没有解压"}},
        {entryRatio, {"“zeros.dat”", "8.0 MB", "400 倍", "没有解压"}},
        {archiveRatio, {"190.7 MB", "214.8 KB", "100 倍", "没有解压"}},
        {resultOf(Fault::NoRatioLimit), {"压缩比上限"}},
        {noSpace, {"3.0 GB", "1.5 GB", "200.0 MB"}},
        {resultOf(Fault::SpaceUnknown, "", 21), {"剩余空间", reason(21)}},
        {resultOf(Fault::CannotMakeFolder, "图/子", 5), {"“图/子”", "文件夹", reason(5)}},
        {resultOf(Fault::CannotWrite, "图/a.txt", 112), {"“图/a.txt”", "写入", reason(112)}},
        {resultOf(Fault::CannotMakeWorkFolder, "", 5), {"解压用的文件夹", reason(5)}},
        {resultOf(Fault::CannotPlaceMap, "", 183), {"“冰封王座”", reason(183)}},
    };
    for (const Row& row : rows) {
        // The map name given here is the one the map-name rows expect inside the quotes.
        const std::string text = ui::unpackFaultText(row.result, "冰封王座");
        // SCOPED_TRACE prints the whole sentence next to any check that fails below it.
        SCOPED_TRACE(text);
        // Every row is a failure, so its outcome must not be Done.
        EXPECT_NE(archive::UnpackOutcome::Done, row.result.outcome);
        for (const std::string& part : row.parts) EXPECT_NE(std::string::npos, text.find(part)) << part;
        // Words a player knows: no technical terms, no bare error numbers.
        for (const char* jargon : {"CRC", "Deflate", "条目", "压缩炸弹", "GBK", "UTF-8", "错误 ", "地图库"})
            EXPECT_EQ(std::string::npos, text.find(jargon)) << jargon;
    }
    // A default-constructed result must give the empty text, not a sentence.
    EXPECT_EQ("", ui::unpackFaultText(UnpackResult(), "冰封王座")) << "a map that was made has no fault";
}
