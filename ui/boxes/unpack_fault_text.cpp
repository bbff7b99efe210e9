/*
 * Turns an unpack result into one GBK sentence for the player. The fault picks the wording, and
 * the sentence adds the entry name, the map name, byte sizes or the system's reason for the error
 * code as that fault needs. A bad name gets its own clause after the quoted entry. A fault value
 * that the switch does not name gets a generic "cannot unpack" text with the reason.
 */
#include "ui/boxes/unpack_fault_text.h"

#include <windows.h>

#include "common/system_reason.h"

namespace ui {

namespace {

using archive::Fault;
using archive::NameFault;

std::string quoted(const std::string& name) { return "“" + name + "”"; }

// The system's own words for why, never its number alone.
std::string errorText(DWORD error) { return "（原因：" + text::systemReason(error) + "）"; }

// Unlike ui::sizeText, this rounds down and goes up to EB, and below 1024 it gives a plain byte
// count.
std::string sizeText(std::uint64_t bytes)
{
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    if (bytes < 1024) return std::to_string(bytes) + " 字节";
    std::size_t unit = 0;
    std::uint64_t scale = 1024;
    // The loop stops at the last unit, so scale never passes 1024^6. For example, with 3,670,016
    // bytes, 3,670,016/1024 = 3584 ≥ 1024, so scale becomes 1 MiB and the unit becomes MB. Then
    // tenths = 3*10 + 524288*10/1048576 = 35, which gives "3.5 MB".
    while (unit + 1 < sizeof(kUnits) / sizeof(kUnits[0]) && bytes / scale >= 1024) {
        scale *= 1024;
        ++unit;
    }
    const std::uint64_t tenths = bytes / scale * 10 + bytes % scale * 10 / scale;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + kUnits[unit];
}

// Each clause follows the quoted entry with no joining word; None and any value outside the switch
// get the generic clause.
const char* nameFaultText(NameFault fault)
{
    switch (fault) {
    case NameFault::NotUtf8: return "的名字编码有误，无法读出";
    case NameFault::NotGbk: return "的名字无法按中文读出";
    case NameFault::NoGbkForm: return "的名字里有中文系统写不出的字";
    case NameFault::Empty: return "的名字为空，或有一级为空";
    case NameFault::Absolute: return "是绝对路径，会写到地图文件夹之外";
    case NameFault::DotName: return "含有“.”或“..”，会写到地图文件夹之外";
    case NameFault::Device: return "是 Windows 的设备名";
    case NameFault::BadCharacter: return "含有 Windows 文件名不能用的字符";
    case NameFault::EndsInDotOrSpace: return "以点或空格结尾，Windows 会把它当成另一个名字";
    case NameFault::TooLong: return "有一级名字超过 255 个字";
    case NameFault::None: break;
    }
    return "的名字不能用";
}

}  // namespace

std::string unpackFaultText(const archive::UnpackResult& result, const std::string& mapName)
{
    // Built for every fault, but only the faults about a single entry put it in their text.
    const std::string entry = "压缩包里的" + quoted(result.entry);
    const archive::UnpackResult::Sizes& sizes = result.sizes;
    switch (result.fault) {
    case Fault::None:
        return std::string();
    case Fault::Cancelled:
        return "已取消";
    case Fault::NoLibrary:
        return "地图目录不存在，请先在“地图：”里选好地图目录";
    case Fault::BadMapName:
        return quoted(archive::printableName(mapName, true)) + "不能用作地图文件夹的名字";
    case Fault::NameTaken:
        return "地图目录里已经有" + quoted(mapName);
    case Fault::CannotRead:
        return "无法读取压缩包" + errorText(result.error);
    case Fault::NotZip:
        return "这不是 zip 压缩包，或者文件不完整";
    case Fault::DamagedArchive:
        return result.entry.empty() ? "压缩包已损坏" : "压缩包已损坏：" + entry + "的数据有误";
    case Fault::Crc:
        return entry + "内容与压缩包记下的不符，压缩包已损坏，请重新下载";
    case Fault::SameName:
        return entry + "在压缩包里出现了两次（同名）";
    case Fault::Empty:
        return "压缩包里没有文件";
    case Fault::MultiDisk:
        return "这是分卷压缩包的一部分，不支持分卷压缩包";
    case Fault::Encrypted:
        return entry + "有密码保护，无法解压";
    case Fault::Method:
        return entry + "用了本程序读不了的压缩方式。请用解压软件解开压缩包，再把解出的文件夹拖进来";
    case Fault::BadName:
        return entry + nameFaultText(result.nameFault);
    case Fault::PathTooLong:
        // MAX_PATH is 260, so the limit shown is 259, which leaves room for the terminating NUL.
        return entry + "放进地图文件夹后路径太长（超过 " + std::to_string(MAX_PATH - 1) + " 字节）";
    case Fault::Link:
        return entry + "是符号链接，地图里不该有链接，不解压这样的压缩包";
    case Fault::Overflow:
        return entry + "解压出的内容比它声明的大，压缩包不正常，没有解压";
    case Fault::SharedData:
        return entry + "与压缩包里的其他文件共用同一份内容，压缩包不正常，没有解压";
    case Fault::EntryRatio:
        return entry + "声明解压后有 " + sizeText(sizes.declared) + "，是压缩数据的 " + std::to_string(sizes.ratio) +
               " 倍以上，远超正常地图，没有解压";
    case Fault::ArchiveRatio:
        return "压缩包里的文件声明解压后共有 " + sizeText(sizes.declared) + "，是压缩包大小（" +
               sizeText(sizes.archive) + "）的 " + std::to_string(sizes.ratio) + " 倍以上，远超正常地图，没有解压";
    case Fault::NoRatioLimit:
        return "压缩比上限不能为 0";
    // Shows three figures: the declared unpacked size, the space to keep free on the disk and the
    // free space found, each formatted by the local sizeText.
    case Fault::NoSpace:
        return "解压需要 " + sizeText(sizes.declared) + "，另须给磁盘留出 " + sizeText(sizes.reserve) +
               "，磁盘只剩 " + sizeText(sizes.free);
    case Fault::SpaceUnknown:
        return "无法得知地图目录所在磁盘的剩余空间" + errorText(result.error) + "，为免写满磁盘，没有解压";
    case Fault::CannotMakeFolder:
        // Here the entry is quoted bare, without the 压缩包里的 prefix that entry carries.
        return "无法为" + quoted(result.entry) + "建立文件夹" + errorText(result.error);
    case Fault::CannotWrite:
        return "无法写入" + quoted(result.entry) + errorText(result.error);
    case Fault::CannotMakeWorkFolder:
        return "无法在地图目录里建立解压用的文件夹" + errorText(result.error);
    case Fault::CannotPlaceMap:
        return "无法把地图放到" + quoted(mapName) + errorText(result.error);
    }
    return "无法解压" + errorText(result.error);
}

}  // namespace ui
