// Thousands of damaged copies of one good archive, in one process: none may
// crash the unpacking, put anything beside the new map, or leave anything
// behind when it is refused.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <random>

#include "archive/map_unpack.h"
#include "support/files.h"
#include "support/zip_writer.h"
#include "ui/boxes/unpack_fault_text.h"

using namespace testing_support;

namespace {

std::string goodArchive()
{
    return zipArchive({
        zipItem(u8"图/说明.txt", "说明：两个人的地图\r\n", true, true),
        zipItem("图/地形/高原.ini", "[高原]\r\n高度=12\r\n" + noise(600, 7), true, false),
        zipItem("图/淺/灘.dat", noise(300, 8), false, false),
        zipItem("图/空/", "", false, false),
        zipItem(u8"图/河流.dat", std::string(3000, 'w') + noise(200, 9), true, true),
    });
}

// One way of damaging the archive, picked at random.
std::string mutate(std::string zip, std::mt19937& random)
{
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % (n ? n : 1)); };
    switch (random() % 6) {
    case 0:  // a few bytes anywhere
        for (std::size_t n = 1 + pick(4); n > 0; --n) zip[pick(zip.size())] = static_cast<char>(random());
        break;
    case 1: {  // a field of the directory or the end record set to a telling value
        static const std::uint32_t kValues[] = {0, 1, 0x7F, 0xFF, 0xFFFF, 0x10000, 0x7FFFFFFF, 0xFFFFFFFF};
        const std::uint32_t value = kValues[pick(sizeof(kValues) / sizeof(kValues[0]))];
        const std::size_t at = zip.size() - 1 - pick(zip.size() / 3);
        const std::size_t width = random() % 2 ? 2 : 4;
        for (std::size_t i = 0; i < width && at + i < zip.size(); ++i)
            zip[at + i] = static_cast<char>(value >> (8 * i));
        break;
    }
    case 2:  // cut short
        zip.resize(pick(zip.size()));
        break;
    case 3:  // a piece taken out
        zip.erase(pick(zip.size()), 1 + pick(16));
        break;
    case 4:  // bytes put in
        zip.insert(pick(zip.size()), std::string(1 + pick(8), static_cast<char>(random())));
        break;
    default:  // one bit of a header byte (the first and last bytes of the file)
        zip[random() % 2 ? pick(64) : zip.size() - 1 - pick(zip.size() / 3)] ^= static_cast<char>(1 << pick(8));
        break;
    }
    return zip;
}

}  // namespace

TEST(ArchiveFuzz, DamagedCopiesLeaveOnlyAWholeMapOrNothing)
{
    TempDir scratch("qmzipfuzz");
    const std::string library = scratch / "地图库";
    const std::string zip = scratch / "图.zip";
    const std::string map = library + "\\图";
    makeDir(library);
    const std::string good = goodArchive();

    auto around = [&] {
        std::map<std::string, std::string> tree = snapshotTree(scratch.path());
        tree.erase("图.zip");
        return tree;
    };
    const std::map<std::string, std::string> empty = around();
    archive::UnpackResult result;
    writeFile(zip, good);
    ASSERT_TRUE(archive::unpackMapArchive(zip, library, "图", archive::UnpackOptions(), &result))
        << ui::unpackFaultText(result, "图");
    removeTree(map);

    std::mt19937 random(20240501);
    int unpacked = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string damaged = mutate(good, random);
        writeFile(zip, damaged);
        const bool ok = archive::unpackMapArchive(zip, library, "图", archive::UnpackOptions(), &result);
        std::map<std::string, std::string> after = around();
        if (ok) {
            ++unpacked;
            // Everything new is inside the map's folder.
            for (const auto& item : after) {
                const bool inside = item.first == "地图库" || item.first == "地图库\\图" ||
                                    item.first.rfind("地图库\\图\\", 0) == 0;
                ASSERT_TRUE(inside) << "copy " << i << " put " << item.first << " outside the map";
            }
            removeTree(map);
        } else {
            ASSERT_NE(archive::Fault::None, result.fault) << "copy " << i;
            ASSERT_EQ("", describeDifference(empty, after))
                << "copy " << i << " refused: " << ui::unpackFaultText(result, "图");
        }
    }
    std::printf("fuzz: %d of 3000 damaged copies unpacked, the rest refused\n", unpacked);
}
