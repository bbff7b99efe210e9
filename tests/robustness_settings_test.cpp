// Hostile settings files: whatever "DTconfig.ini" holds, the window is
// created, shows what the system's profile reader makes of the file, and
// nothing crashes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/process_state.h"
#include "app/settings.h"
#include "support/files.h"
#include "support/main_window_fixture.h"
#include "support/map_listing.h"
#include "support/running_program.h"
#include "ui/commands/folder_settings.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/window_layout.h"
#include "ui/list/map_library.h"
#include "ui/list/map_list.h"

using namespace testing_support;
using ui::Role;

namespace {

// The section is kept with its brackets so lines can be built from it directly; profileValue
// passes the same name without brackets to the profile reader.
constexpr char kSection[] = "[目录]";
constexpr char kGameKey[] = "目录";
constexpr char kMapKey[] = "地图";

// Raw bits of a fixed-seed Mersenne twister: the standard fixes its output,
// so every run and every platform sees the same files.
class Bytes {
public:
    // Both tests build a Bytes from kSeed and call settingsFile in the same order, so the files
    // numbered 0 to kNastiest - 1 hold the same bytes in each.
    explicit Bytes(std::uint32_t seed) : engine_(seed) {}
    // Draws fall in [0, n) by taking the remainder, and n == 0 gives 0 without a draw, so a random
    // length that may be zero can be passed straight in; below(8) picks one of eight cases.
    std::uint32_t below(std::uint32_t n) { return n ? static_cast<std::uint32_t>(engine_() % n) : 0; }
    bool oneIn(std::uint32_t n) { return below(n) == 0; }
    // Each byte is the low eight bits of one draw, so NULs, high bytes and quote or bracket
    // characters all turn up.
    std::string random(std::size_t n)
    {
        std::string s(n, '\0');
        for (char& c : s) c = static_cast<char>(engine_() & 0xFF);
        return s;
    }

private:
    std::mt19937 engine_;
};

// A value: random bytes, GBK text, path-like text, or a long run.
std::string value(Bytes& b, const std::string& library)
{
    // Cases 1, 2 and 6 name the library bare, padded with spaces or quoted, so some random files
    // point at real maps; case 7 gives an empty value.
    switch (b.below(8)) {
    case 0: return b.random(b.below(64));
    case 1: return library;
    case 2: return "  " + library + "  ";
    case 3: return "C:\\流星\\淺\\" + std::to_string(b.below(1000));
    // A run of 9000 to 12999 of one letter is longer than the 10240-byte buffer the value is read
    // into, so the reader's cut is reached.
    case 4: return std::string(9000 + b.below(4000), static_cast<char>('a' + b.below(26)));
    case 5: {
        std::string s;
        for (std::uint32_t i = 0, n = 5000 + b.below(1000); i < n; ++i) s += "淺";
        return s;  // cut at 10239 bytes, which falls after a whole character
    }
    case 6: return "\"" + library + "\"";
    default: return std::string();
    }
}

std::string lineBreak(Bytes& b)
{
    // Lone CRs and the reversed "\n\r" sit beside the usual breaks, so the reader's line splitting
    // is exercised as well as its key parsing.
    switch (b.below(4)) {
    case 0: return "\r\n";
    case 1: return "\n";
    case 2: return "\r";
    default: return "\n\r";
    }
}

// One line of a hostile file.
std::string line(Bytes& b, const std::string& library)
{
    // Fourteen kinds of line; the default, case 13, is an empty line.
    switch (b.below(14)) {
    case 0: return kSection;
    case 1: return "[" + b.random(b.below(12)) + "]";
    case 2: return std::string(kGameKey) + "=" + value(b, library);
    case 3: return std::string(kMapKey) + "=" + value(b, library);
    case 4: return " " + std::string(kMapKey) + " \t= " + value(b, library) + " ";
    case 5: return b.random(b.below(200));                     // anything, "=" or not
    case 6: return std::string(b.below(3000) + 1, 'x');       // no "=" at all
    case 7: return "=" + value(b, library);                    // no key
    // Up to three NULs between the key and "=" put a NUL inside the line itself.
    case 8: return std::string(kMapKey) + std::string(b.below(4), '\0') + "=" + value(b, library);
    case 9: return ";" + std::string(kMapKey) + "=commented";
    case 10: return "[" + std::string(kSection + 1);             // section without its "]"
    // Up to 19999 random bytes as the value, again beyond the buffer's size.
    case 11: return std::string(kGameKey) + "=" + b.random(b.below(20000));
    case 12: return std::string(1, '\0') + kSection;
    default: return std::string();
    }
}

// The first twenty files are the nastiest ones, made on purpose; the rest
// are random mixtures of hostile lines.
std::string settingsFile(int index, Bytes& b, const std::string& library)
{
    // A well-formed file naming a game folder and the library, which several fixed cases wrap,
    // repeat or damage.
    const std::string good = std::string(kSection) + "\r\n" + kGameKey + "=C:\\游戏\r\n" + kMapKey + "=" + library + "\r\n";
    // Indexes 0 to 19 are the fixed cases, which kNastiest counts; every higher index falls to the
    // random default.
    switch (index) {
    case 0: return b.random(1 << 20);                                       // a megabyte of noise
    case 1: return std::string(200000, '\0');                               // nothing but NULs
    case 2: return "\xEF\xBB\xBF" + good;                                    // UTF-8 byte-order mark
    case 3: return "\xFF\xFE" + b.random(4096);                              // UTF-16 mark, odd bytes
    case 4: return std::string("\xFF\xFE[\0x\0]\0\r\0\n\0", 12) + b.random(4095);  // odd length
    case 5: return "\xFE\xFF" + good;                                        // big-endian mark
    case 6: {                                                                 // lone CRs only
        std::string s = good;
        for (char& c : s)
            if (c == '\n') c = '\r';
        return s;
    }
    case 7: {                                                                 // thousands of duplicates
        std::string s;
        for (int i = 0; i < 3000; ++i) s += std::string(kSection) + "\n" + kMapKey + "=" + std::to_string(i) + "\r\n";
        return s;
    }
    case 8: return std::string(kSection) + "\r\n" + kGameKey + "=" + std::string(300000, 'g') + "\r\n";  // huge value
    case 9: return std::string(kSection) + "\r\n" + kMapKey + "=" + b.random(100000) + "\r\n";
    case 10: return std::string(500000, 'x');                               // one line, no "="
    case 11: return std::string(kSection) + "\r\n" + std::string(100000, '=') + "\r\n";
    case 12: return std::string(kSection) + "\r\n" + kGameKey + "=" + std::string(10238, 'a') + "淺\r\n";  // a character across the cut
    case 13: return std::string(kSection) + "\r\n" + kGameKey + "=" + std::string(10238, 'a') + "\x81";  // a lone lead byte at the cut
    // Two good blocks split by NULs, so each key appears twice with text between them.
    case 14: return good + std::string("\0\0\0", 3) + good;
    case 15: return std::string(kSection) + "\r" + kGameKey + "=a\n" + kMapKey + "=" + library + "\r\n\n\r\r[x]\ny=1";
    case 16: return std::string(kSection) + "\r\n" + kMapKey + "=" + library + "\\..\\..\\..\\..\\..\\..\\..\r\n";
    case 17: return std::string(kSection) + "\r\n" + kMapKey + "=C:\r\n" + kGameKey + "=\\\r\n";  // drive and root
    case 18: return std::string(kSection) + "\r\n" + kMapKey + "=" + std::string(250, '\\') + "\r\n";
    case 19: {
        std::string s;
        for (int i = 0; i < 2000; ++i) s += "[s" + std::to_string(i) + "]\r\nk=v\r\n";
        return s + good;
    }
    default: {
        // One file in ten starts with a UTF-8 byte-order mark, followed by 0 to 39 random lines.
        std::string s = b.oneIn(10) ? "\xEF\xBB\xBF" : "";
        for (std::uint32_t i = 0, n = b.below(40); i < n; ++i) s += line(b, library) + lineBreak(b);
        return s;
    }
    }
}

constexpr int kFileCount = 1000;
constexpr int kNastiest = 20;
constexpr std::uint32_t kSeed = 20240607;

// What the system's profile reader gives for a key, as the program reads it:
// a cleared buffer of 10240 bytes.
std::string profileValue(const std::string& ini, const char* key)
{
    // The buffer starts cleared and the default is null, so a missing key reads as an empty
    // string.
    std::vector<char> buffer(10240, '\0');
    GetPrivateProfileStringA("目录", key, nullptr, buffer.data(), 10240, ini.c_str());
    // Forcing the last byte to NUL bounds what data() yields at 10239 characters whatever the
    // reader left there.
    buffer.back() = '\0';
    return buffer.data();
}

// A role's numeric value indexes ui::kControls, giving the id GetDlgItem needs for a program the
// test only reaches through its windows.
int controlId(Role role) { return ui::kControls[static_cast<int>(role)].id; }

}  // namespace

// The library holds two maps, one with a GBK character and a space, so a file naming it gives a
// list that is not empty.
class HostileSettingsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        makeDir(library / "甲地图");
        makeDir(library / "淺 b");
    }
    TempDir library{"qmlib"};
    TempDir programs{"qmruns"};
};

TEST_F(HostileSettingsTest, AThousandFilesAreReadAsTheProfileReaderReadsThem)
{
    ASSERT_TRUE(create());
    Bytes bytes(kSeed);
    int showingLibrary = 0;
    for (int i = 0; i < kFileCount; ++i) {
        const std::string content = settingsFile(i, bytes, library.path());
        // Pointing app::exeDir at a fresh folder per file makes settingsPath name a new file each
        // time, so no file inherits another's values.
        app::exeDir = programs / std::to_string(i);
        makeDir(app::exeDir);
        const std::string ini = app::settingsPath();
        writeFile(ini, content);
        // The expected values are read before the program touches the file, since restoring may
        // write the folders back.
        const std::string game = profileValue(ini, kGameKey);
        const std::string maps = profileValue(ini, kMapKey);
        // Clearing both folders first keeps the previous file's values from passing this file's
        // checks.
        ui::gameDir.clear();
        ui::mapDir.clear();

        ui::restoreFolders();
        // The list is rebuilt after the folders are restored, so it reflects the map folder just
        // read.
        ui::refreshMapList();

        ASSERT_TRUE(IsWindow(window)) << "file " << i;
        EXPECT_EQ(game, ui::editText(Role::gameDirEdit)) << "file " << i;
        EXPECT_EQ(maps, ui::editText(Role::mapDirEdit)) << "file " << i;
        EXPECT_EQ(game, ui::gameDir) << "file " << i;
        EXPECT_EQ(maps, ui::mapDir) << "file " << i;
        EXPECT_EQ(foldersOf(maps), listedMaps()) << "file " << i;
        EXPECT_EQ(game, profileValue(ini, kGameKey)) << "file " << i << ": written back as read";
        EXPECT_EQ(maps, profileValue(ini, kMapKey)) << "file " << i << ": written back as read";
        if (maps == library.path()) ++showingLibrary;
        // The loop stops at the first failure, so one bad file reports once rather than once per
        // later file.
        if (HasFatalFailure() || testing::Test::HasFailure()) break;
    }
    // The random files name the library often enough through cases 1, 2 and 6 of value to make
    // this count reachable.
    EXPECT_GT(showingLibrary, 10) << "some files name the library through all the noise";
}

TEST_F(HostileSettingsTest, TheProgramStartsAndEndsWithTheNastiestFiles)
{
    // The same seed as the first test, so program i starts with the very file that test checked as
    // file i.
    Bytes bytes(kSeed);
    for (int i = 0; i < kNastiest; ++i) {
        const std::string folder = programs / std::to_string(i);
        makeDir(folder);
        // The settings file is written beside the program's folder by name, since this run starts
        // a separate program from that folder.
        const std::string ini = folder + "\\DTconfig.ini";
        writeFile(ini, settingsFile(i, bytes, library.path()));
        const std::string game = profileValue(ini, kGameKey);
        const std::string maps = profileValue(ini, kMapKey);

        RunningProgram program;
        ASSERT_TRUE(program.start(folder)) << "file " << i;
        EXPECT_EQ(game, program.controlText(controlId(Role::gameDirEdit))) << "file " << i;
        EXPECT_EQ(maps, program.controlText(controlId(Role::mapDirEdit))) << "file " << i;
        HWND list = GetDlgItem(program.window(), controlId(Role::mapList));
        char current[MAX_PATH] = {};
        // The test's own working directory is saved and put back, so counting folders from a
        // relative path does not change where later files resolve.
        GetCurrentDirectoryA(MAX_PATH, current);
        SetCurrentDirectoryA(folder.c_str());  // where the program resolves a relative folder
        const std::size_t expectedCount = foldersOf(maps).size();
        SetCurrentDirectoryA(current);
        EXPECT_EQ(static_cast<LRESULT>(expectedCount), SendMessageA(list, LB_GETCOUNT, 0, 0))
            << "file " << i;
        // The window is closed by message rather than ended, so the program's own shutdown runs
        // and must return 0.
        PostMessageA(program.window(), WM_CLOSE, 0, 0);
        EXPECT_EQ(0u, program.waitExit()) << "file " << i;
    }
}
