// What a map's card reads of the map, without a window: which files speak
// for it, its description's first lines in either encoding, its picture
// checked, decoded and scaled, and its files counted.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "card/description.h"
#include "card/folder_size.h"
#include "card/map_files.h"
#include "card/picture.h"
#include "common/scoped_win.h"
#include "support/files.h"
#include "support/gdiplus_tools.h"

using namespace testing_support;

namespace {

using Lines = std::vector<std::string>;

// Copies encoded image bytes into a string, so writeFile and substr can take them.
std::string bytesOf(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A file of `size` bytes that starts with `head`; the rest reads as zeros
// and costs no disk.
void writeLongFile(const std::string& path, const std::string& head, long long size)
{
    writeFile(path, head);
    const win::ScopedHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER end;
    // Moving the end to `size` and calling SetEndOfFile extends the file past the written head.
    end.QuadPart = size;
    // An ASSERT in a void helper ends only this helper, not the calling test.
    ASSERT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(file.get()));
}

// The header bytes of a PNG declaring width x height, and nothing after.
std::string pngHeader(unsigned width, unsigned height)
{
    // The PNG signature, chunk length 13 and the IHDR tag; the explicit length of 16 keeps the
    // embedded zero bytes.
    std::string b("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (unsigned v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
    // Bit depth 8, colour type 6, then zero compression, filter and interlace; no CRC follows.
    return b + std::string("\x08\x06\0\0\0", 5);
}

}  // namespace

TEST(CardFiles, TheDescriptionAndThePictureAreChosenByName)
{
    // The cases pin the choice: a .txt counts only under certain names, with 说明 taken over readme
    // and letter case ignored. A picture needs both a known name and an image extension, so a.png
    // and b.jpg give nothing, and preview.gif is no picture.
    struct Case {
        std::vector<std::string> files;
        const char* description;
        const char* picture;
    } cases[] = {
        {{"a.txt", "readme.txt", "说明.txt"}, "说明.txt", ""},
        {{"a.txt", "README.TXT"}, "README.TXT", ""},
        {{"地图介绍.txt", "map.ini"}, "地图介绍.txt", ""},
        {{"a.txt", "b.TXT"}, "", ""},
        {{"map.ini", "textures"}, "", ""},
        {{"cover.png", "preview.bmp", "预览.jpg"}, "", "预览.jpg"},
        {{"Preview.PNG", "preview.JPG", "shot.png"}, "", "preview.JPG"},
        {{"cover.bmp", "shot.png"}, "", "cover.bmp"},
        {{"preview.jpeg"}, "", "preview.jpeg"},
        {{"淺.jpg", "说明.TXT"}, "说明.TXT", "淺.jpg"},
        {{"a.png", "b.jpg"}, "", ""},
        {{"preview.gif", "preview.txt"}, "preview.txt", ""},
    };
    for (const Case& c : cases) {
        const card::MapFiles chosen = card::chooseMapFiles(c.files);
        // The first file name tells the failing case apart.
        EXPECT_EQ(c.description, chosen.description) << c.files.front();
        EXPECT_EQ(c.picture, chosen.picture) << c.files.front();
    }
}

TEST(CardFiles, OnlyFilesAtTheTopOfTheMapFolderCount)
{
    TempDir map("qmcard");
    makeDir(map / "说明.txt");  // a folder of that name is no description
    makeDir(map / "sub");
    writeFile(map / "sub\\readme.txt", "below the top");
    writeFile(map / "cover.png", "x");
    // Only the top of the folder is listed, so sub\readme.txt is never seen and the folder named
    // 说明.txt is not taken.
    const card::MapFiles chosen = card::findMapFiles(map.path());
    EXPECT_EQ("", chosen.description);
    EXPECT_EQ("cover.png", chosen.picture);
    // A folder that does not exist yields empty choices rather than an error.
    EXPECT_EQ("", card::findMapFiles(map / "gone").picture);
}

TEST(CardDescription, LinesInEitherEncodingAndNothingOfABinaryFile)
{
    const std::string bom = "\xEF\xBB\xBF";
    // String literals of this file are GBK; u8 ones are UTF-8.
    struct Case {
        const char* what;
        std::string bytes;
        bool cut;
        Lines lines;
    } cases[] = {
        {"GBK", "第一行\r\n第二行\r\n", false, {"第一行", "第二行"}},
        {"UTF-8", u8"第一行\n第二行", false, {"第一行", "第二行"}},
        {"UTF-8 with BOM", bom + u8"地图：淺亅", false, {"地图：淺亅"}},
        {"ASCII", "Map v1.2\r\n", false, {"Map v1.2"}},
        {"blank lines and tabs", "\r\n\r\n  第一\t段  \r\n\r\n\r\n第二段\r\n\r\n", false, {"  第一 段", "", "", "第二段"}},
        {"more than eight lines", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", false, {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"binary with NUL", std::string("PK\x03\x04\0\0\x08\0", 8), false, {}},
        {"binary without NUL", "\x01\x02\x03\x04\x05 abc", false, {}},
        {"UTF-16", std::string("\xFF\xFEM\0a\0p\0", 8), false, {}},
        {"neither UTF-8 nor GBK", "abc\x81\x20\x81\x20", false, {}},
        {"cut in the middle of a line", "第一行\r\n第二", true, {"第一行"}},
        {"GBK cut inside a character", std::string("一二三", 5), true, {"一二"}},
        {"UTF-8 cut inside a character", std::string(u8"一二三", 8), true, {"一二"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.lines, card::descriptionLines(c.bytes, c.cut)) << c.what;
}

TEST(CardDescription, OnlyTheStartOfAHugeFileIsRead)
{
    TempDir map("qmcard");
    std::string head;
    // Numbered lines are added until the head just passes kDescriptionReadLimit, so the limit
    // falls inside text.
    for (int i = 1; head.size() <= card::kDescriptionReadLimit; ++i) head += "第" + std::to_string(i) + "行\r\n";
    // Zeros follow the head: were they read, the file would count as binary.
    writeLongFile(map / "说明.txt", head, 50ll * 1024 * 1024);
    const Lines lines = card::readDescription(map / "说明.txt");
    // At most kDescriptionLines lines come back; the eight-line case above shows the same cap.
    ASSERT_EQ(card::kDescriptionLines, lines.size());
    EXPECT_EQ("第1行", lines.front());
    EXPECT_EQ("第8行", lines.back());

    std::string noise;
    // The first byte is zero and the next is 7919 >> 3 = 989, which truncates to 0xDD, so the
    // content reads as binary and yields no lines.
    for (int i = 0; i < 8192; ++i) noise += static_cast<char>((i * 7919) >> 3);
    writeFile(map / "readme.txt", noise);
    EXPECT_TRUE(card::readDescription(map / "readme.txt").empty());
    // A missing file gives no lines, not an error.
    EXPECT_TRUE(card::readDescription(map / "missing.txt").empty());
}

TEST(CardPicture, TheDeclaredSizeIsReadFromTheHeaderAlone)
{
    // An APP1 segment of 4 bytes, then the frame: 300 high, 600 wide.
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE1\x00\x06" "Exif" "\xFF\xC0\x00\x11\x08\x01\x2C\x02\x58", 19);
    std::string bmp(26, '\0'), core(26, '\0');
    bmp[0] = core[0] = 'B';
    bmp[1] = core[1] = 'M';
    // A 40-byte info header, with the width as four little-endian bytes from offset 18: 0x0320 is
    // 800.
    bmp[14] = 40;
    bmp[18] = static_cast<char>(0x20);
    bmp[19] = 0x03;  // 800 wide
    for (int i = 22; i < 26; ++i) bmp[i] = static_cast<char>(i == 22 ? 0x38 : 0xFF);  // -200: rows from the top
    // A 12-byte core header keeps 16-bit width and height at offsets 18 and 20, here 10 and 20.
    core[14] = 12;
    core[18] = 10;
    core[20] = 20;
    struct Case {
        const char* what;
        std::string bytes;
        bool known;
        unsigned width, height;
    } cases[] = {
        {"PNG", pngHeader(20000, 20000), true, 20000, 20000},
        {"JPEG after an EXIF segment", jpeg, true, 600, 300},
        {"BMP, rows from the top", bmp, true, 800, 200},
        {"BMP with the old header", core, true, 10, 20},
        {"JPEG cut before its frame", jpeg.substr(0, 12), false, 0, 0},
        {"JPEG whose scan comes first", std::string("\xFF\xD8\xFF\xDA\x00\x08", 6) + std::string(8, '\0'), false, 0, 0},
        {"a text file named .jpg", "这不是图片，只是改了名字的文本文件。\r\n", false, 0, 0},
        {"nothing", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Width and height start at 1 and are compared only when the size is known.
        unsigned width = 1, height = 1;
        const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
        EXPECT_EQ(c.known, card::declaredSize(data, c.bytes.size(), &width, &height)) << c.what;
        if (c.known) {
            EXPECT_EQ(c.width, width) << c.what;
            EXPECT_EQ(c.height, height) << c.what;
        }
    }
}

TEST(CardPicture, PicturesFitTheBoxWithTheirProportionsAndAreNeverEnlarged)
{
    // The box the cases imply is 200 by 150. For 400 x 300 the scale is 0.5, giving 200 x 150.
    // 3000 x 2000 is held by the width, giving 2000 * 200 / 3000 = 133. 1 x 20000 still keeps one
    // pixel of width, and 100 x 80 stays as it is.
    struct Case {
        unsigned width, height;
        LONG fitWidth, fitHeight;
    } cases[] = {
        {400, 300, 200, 150}, {300, 300, 150, 150}, {1000, 100, 200, 20}, {100, 80, 100, 80},
        {200, 150, 200, 150}, {1, 20000, 1, 150}, {16384, 1, 200, 1}, {3000, 2000, 200, 133},
    };
    for (const Case& c : cases) {
        const SIZE fit = card::fittedSize(c.width, c.height);
        EXPECT_EQ(c.fitWidth, fit.cx) << c.width << " x " << c.height;
        EXPECT_EQ(c.fitHeight, fit.cy) << c.width << " x " << c.height;
    }
}

TEST(CardPicture, DecodedScaledAndLaidOverTheBackground)
{
    // GDI+ must be running for the test's encoders and for loadPicture's decoding.
    GdiplusSession gdiplus;
    ASSERT_TRUE(gdiplus.started());
    TempDir map("qmcard");
    constexpr COLORREF kBackground = RGB(16, 12, 24);
    // The left half is red and the right half blue, so each half's middle shows whether the
    // scaling kept them apart.
    Pixels halves(640, 480, opaque(RGB(200, 40, 40)));
    halves.fillRect(320, 0, 640, 480, opaque(RGB(40, 40, 200)));
    // Fully transparent, so only the background colour may show.
    Pixels seeThrough(300, 300, kTransparent);
    // Height-bound: 1200 * 150 / 3000 = 60 wide.
    Pixels tall(1200, 3000, opaque(RGB(0, 160, 0)));
    struct Case {
        const char* file;
        std::string bytes;
        int width, height;
        COLORREF left, right;  // at the middle of the scaled picture's two halves
    } cases[] = {
        {"a.png", bytesOf(encodePng(halves)), 200, 150, RGB(200, 40, 40), RGB(40, 40, 200)},
        {"a.bmp", bytesOf(encodeImage(halves, L"image/bmp")), 200, 150, RGB(200, 40, 40), RGB(40, 40, 200)},
        {"clear.png", bytesOf(encodePng(seeThrough)), 150, 150, kBackground, kBackground},
        {"tall.png", bytesOf(encodePng(tall)), 60, 150, RGB(0, 160, 0), RGB(0, 160, 0)},
        {"text.jpg", "这不是图片\r\n", 0, 0, 0, 0},
        {"huge.png", pngHeader(20000, 20000) + std::string(4096, 'x'), 0, 0, 0, 0},
        {"cut.png", bytesOf(encodePng(halves)).substr(0, 100), 0, 0, 0, 0},
        {"empty.png", "", 0, 0, 0, 0},
    };
    // Cases expecting 0 x 0 must come back with no pixels at all, whether the file is text, cut
    // short, empty, or declares 20000 x 20000.
    for (const Case& c : cases) {
        writeFile(map / c.file, c.bytes);
        const card::Picture picture = card::loadPicture(map / c.file, kBackground);
        EXPECT_EQ(c.width, picture.width) << c.file;
        EXPECT_EQ(c.height, picture.height) << c.file;
        // The pixel count always matches width times height, which is zero for a refused picture.
        ASSERT_EQ(static_cast<std::size_t>(picture.width) * picture.height, picture.pixels.size()) << c.file;
        if (!picture.width) continue;
        const auto rgb = [&](int x) {
            // Each pixel is read as 0x00RRGGBB and turned back into a COLORREF to compare.
            const std::uint32_t p = picture.pixels[static_cast<std::size_t>(picture.height / 2) * picture.width + x];
            return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        };
        // On the middle row at a quarter and three quarters of the width: for 200 x 150 that is
        // row 75, x 50 and x 150.
        EXPECT_EQ(c.left, rgb(picture.width / 4)) << c.file;
        EXPECT_EQ(c.right, rgb(picture.width * 3 / 4)) << c.file;
    }
    // A JPEG is lossy: its colours are only near.
    writeFile(map / "a.jpg", bytesOf(encodeImage(halves, L"image/jpeg")));
    const card::Picture jpeg = card::loadPicture(map / "a.jpg", kBackground);
    ASSERT_EQ(200, jpeg.width);
    EXPECT_EQ(150, jpeg.height);
    // Red channel of the left sample; the next check reads the blue channel of the right sample,
    // each within 12.
    EXPECT_NEAR(200, static_cast<int>((jpeg.pixels[75 * 200 + 50] >> 16) & 0xFF), 12);
    EXPECT_NEAR(200, static_cast<int>(jpeg.pixels[75 * 200 + 150] & 0xFF), 12);
    EXPECT_TRUE(card::loadPicture(map / "missing.png", kBackground).pixels.empty());
}

TEST(CardSize, FilesAndBytesAtEveryDepthAndAStopHonoured)
{
    TempDir map("qmcard");
    writeFile(map / "a.ini", std::string(1000, 'a'));
    writeTreeFile(map.path(), "淺\\b.dat", std::string(2500, 'b'));
    writeTreeFile(map.path(), "淺\\深\\c.dat", "");
    makeDir(map / "空");
    // A StopSign pairs the shared generation with the value it expects; while they match,
    // measuring goes on.
    std::atomic<unsigned> generation{1};
    const card::StopSign running{&generation, 1};
    const card::FolderSize size = card::measureFolder(map.path(), running);
    EXPECT_TRUE(size.listed);
    // a.ini, b.dat and the empty c.dat make three files and 1000 + 2500 + 0 bytes; the empty
    // folder 空 adds nothing.
    EXPECT_EQ(3u, size.files);
    EXPECT_EQ(3500u, size.bytes);

    const card::FolderSize gone = card::measureFolder(map / "gone", running);
    // A folder that cannot be listed reports listed false and no files.
    EXPECT_FALSE(gone.listed);
    EXPECT_EQ(0u, gone.files);

    // It expects 2 while the generation is still 1, so it reads as a raised stop.
    const card::StopSign stopped{&generation, 2};
    EXPECT_EQ(0u, card::measureFolder(map.path(), stopped).files) << "a raised stop counts nothing more";
}
