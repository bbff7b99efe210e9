// The help text, its file and the Notepad that shows it.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <vector>

#include "common/file_bytes.h"
#include "common/folder_listing.h"
#include "common/non_copyable.h"
#include "common/run_program.h"
#include "support/main_window_fixture.h"
#include "ui/boxes/help.h"
#include "ui/controls/events.h"
#include "ui/window/program_events.h"

using namespace testing_support;
using namespace ui;

namespace {

// Splits only at "\r\n", so a lone "\n" stays inside a line. The piece after the last separator is
// always pushed, so "a\r\nb" gives "a" and "b", "a\r\n" gives "a" and "", and an empty string
// gives one empty line.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        // On the last pass end is npos, so end - start wraps to a huge count and substr takes the
        // rest of the string.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return lines;
        start = end + 2;
    }
}

// Top-level Notepad windows of other processes.
std::set<HWND> notepadWindows()
{
    std::set<HWND> found;
    // Starting each search after the window found last walks every top-level window of that class
    // until FindWindowExA returns null.
    for (HWND w = FindWindowExA(nullptr, nullptr, "Notepad", nullptr); w;
         w = FindWindowExA(nullptr, w, "Notepad", nullptr))
        found.insert(w);
    return found;
}

// Gives the full path of the executable behind the window's process. It gives an empty string when
// the process cannot be opened, and also when the query fails, since the buffer starts zeroed.
std::string imageOf(HWND window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return std::string();
    char path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    QueryFullProcessImageNameA(process, 0, path, &size);
    CloseHandle(process);
    return path;
}

// Asks Notepad to close, then waits up to five seconds for its process to end and terminates it
// otherwise. If the process cannot be opened, only the close message is sent.
void closeNotepad(HWND window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // The handle is taken before WM_CLOSE is posted, so the process can still be waited on once it
    // exits.
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (process) {
        if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 0);
        CloseHandle(process);
    }
}

// A file that exists while the guard lives.
class PlacedFile : NonCopyable {
public:
    PlacedFile(const std::string& from, const std::string& to) : path_(to)
    {
        // TRUE makes the copy fail when the target exists. placed_ then stays false, and the
        // destructor leaves the existing file alone.
        placed_ = CopyFileA(from.c_str(), to.c_str(), TRUE) != FALSE;
    }
    ~PlacedFile()
    {
        if (placed_) DeleteFileA(path_.c_str());
    }
    bool placed() const { return placed_; }

private:
    std::string path_;
    bool placed_;
};

}  // namespace

// The counts are bytes of the encoded text, not characters.
TEST(HelpText, FiveLinesOfTheRightBytes)
{
    const std::string& text = helpText();
    const std::vector<std::string> lines = splitLines(text);
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ("1、点击加号设置目录，流星目录就不用说了吧，地图目录看示例，一看就懂。", lines[0]);
    EXPECT_EQ(69u, lines[0].size());
    EXPECT_EQ("2、点击载入地图会把事先准备好的地图文件移动到流星目录下，并不是制造地图。", lines[1]);
    EXPECT_EQ(73u, lines[1].size());
    const std::string start = "3、地图文件请自行从网上下载。";
    ASSERT_EQ(29u, start.size());
    ASSERT_EQ(0u, lines[2].find(start));
    const std::string recommendation = lines[2].substr(start.size());
    EXPECT_EQ("(推荐：地图站www.example.com)", recommendation);
    EXPECT_EQ("4、右键点击地图列表，可以卸载已载入的地图，或还原流星目录的全部原文件。", lines[3]);
    EXPECT_EQ("5、把地图文件夹或.zip压缩包拖到窗口上，即可加入地图目录。", lines[4]);
    // The sum covers the five lines and exactly four two-byte separators, so the text ends without
    // a line break.
    EXPECT_EQ(text.size(),
              69u + 2 + 73 + 2 + 29 + recommendation.size() + 2 + lines[3].size() + 2 + lines[4].size());
    EXPECT_EQ(std::string::npos, text.find('\0'));
    EXPECT_NE("\xEF\xBB\xBF", text.substr(0, 3));
    EXPECT_EQ('1', text[0]);
    EXPECT_NE('\n', text.back());
    EXPECT_EQ('\r', text[69]);
    EXPECT_EQ('\r', text[69 + 2 + 73]);
    EXPECT_EQ('\r', text[69 + 2 + 73 + 2 + lines[2].size()]);
    EXPECT_EQ("\xA1\xA2", text.substr(1, 2)) << "the full-width GBK 、";
}

TEST(TempFolderPath, IsTheSystemsWithItsBackslashOrNothingWhenItDoesNotFit)
{
    char expected[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, expected);
    EXPECT_EQ(expected, tempFolderPath());
    EXPECT_EQ('\\', tempFolderPath().back());

    // Three characters plus 300 exceed MAX_PATH, so the path is expected to come back empty rather
    // than cut short.
    const std::string tooLong = "C:\\" + std::string(300, 'x');
    SetEnvironmentVariableA("TMP", tooLong.c_str());
    SetEnvironmentVariableA("TEMP", tooLong.c_str());
    EXPECT_EQ("", tempFolderPath());
}

TEST(WriteBytesToFile, WritesTheBlocksInOrderOverAnyOldFile)
{
    TempDir dir("qmwrite");
    const std::string path = dir / "说明";
    writeFile(path, "a much longer old content");
    // The blocks are joined in order. The empty one adds nothing and the embedded NUL is kept, so
    // five bytes replace the longer old content.
    EXPECT_TRUE(files::writeBytesToFile(path, {"ab", "", std::string("c\0d", 3)}));
    EXPECT_EQ(std::string("abc\0d", 5), readFile(path));
    EXPECT_TRUE(files::writeBytesToFile(path, {}));
    EXPECT_EQ("", readFile(path));
    EXPECT_FALSE(files::writeBytesToFile("", {"x"}));
    EXPECT_FALSE(files::writeBytesToFile(dir / "missing\\f", {"x"}));
    // A share mode of 0 makes any other open of the file fail while this handle stays open.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_FALSE(files::writeBytesToFile(path, {"x"})) << "held without sharing";
    CloseHandle(held);
}

TEST(RunProgram, StartsAProgramByItsPathAndCanWaitForIt)
{
    TempDir dir("qmrun");
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    const std::string cmd = std::string(system) + "\\cmd.exe";
    const std::string marker = dir / "ran.txt";
    // cmd's redirection creates the marker. Waiting means the call returns only after cmd ends, so
    // the marker must already be there.
    EXPECT_TRUE(process::runProgram(cmd, "cmd /c echo x> \"" + marker + "\"", true));
    EXPECT_TRUE(exists(marker)) << "waited for the end";
    EXPECT_FALSE(process::runProgram(dir / "missing.exe", "missing.exe", false));
}

class ShowHelpTest : public MainWindowFixture {
protected:
    // Closes each Notepad window that was not there when the fixture was built, then tears down
    // the window.
    void TearDown() override
    {
        for (HWND w : notepadWindows())
            if (!before.count(w)) closeNotepad(w);
        MainWindowFixture::TearDown();
    }
    std::set<HWND> before = notepadWindows();
};

TEST_F(ShowHelpTest, EachClickWritesTheFileAndOpensTheSystemsNotepad)
{
    ASSERT_TRUE(create());
    // A "notepad.exe" beside the program and in the current folder: the
    // search path would find these before the system's.
    const std::string notepad = systemNotepadPath();
    // This copy is not asserted, since CopyFileA refuses to overwrite an existing file beside the
    // program.
    PlacedFile besideProgram(notepad, testProgramFolder() + "\\notepad.exe");
    PlacedFile inCurrentFolder(notepad, run / "notepad.exe");
    ASSERT_TRUE(inCurrentFolder.placed());
    CurrentFolder current(run.path());

    const std::string file = tempFolderPath() + "说明";
    std::set<HWND> seen = before;
    // Each click first overwrites the file with "stale", so a match proves that click rewrote it.
    for (int click = 1; click <= 2; ++click) {
        writeFile(file, "stale");
        SendMessageA(ctl(Role::helpButton), BM_CLICK, 0, 0);
        EXPECT_EQ(helpText(), readFile(file)) << "click " << click;
        HWND opened = nullptr;
        ASSERT_TRUE(pumpThroughFilterUntil([&] {
            for (HWND w : notepadWindows())
                if (!seen.count(w)) opened = w;
            return opened != nullptr;
        }, 15000)) << "click " << click;
        // Adding the window to seen makes the second click wait for a different, newer Notepad.
        seen.insert(opened);
        // The image must be the system's Notepad, compared case-insensitively, not either placed
        // copy.
        EXPECT_EQ(0, lstrcmpiA(notepad.c_str(), imageOf(opened).c_str())) << imageOf(opened);
    }
    EXPECT_EQ(before.size() + 2, notepadWindows().size()) << "one Notepad per click";
}

TEST_F(ShowHelpTest, WithoutATemporaryFolderNothingIsWrittenOrStarted)
{
    ASSERT_TRUE(create());
    CurrentFolder current(run.path());
    // A temporary path this long makes tempFolderPath empty, as the earlier test shows.
    const std::string tooLong = "C:\\" + std::string(300, 'x');
    SetEnvironmentVariableA("TMP", tooLong.c_str());
    SetEnvironmentVariableA("TEMP", tooLong.c_str());
    SendMessageA(ctl(Role::helpButton), BM_CLICK, 0, 0);
    EXPECT_FALSE(exists(run / (std::string(256, ' ') + "说明")));
    int entries = 0;
    files::forEachEntry(run / "*", [&](const WIN32_FIND_DATAA& entry) {
        // Every entry counts except the settings file, so any file the click wrote in the current
        // folder fails the test.
        if (lstrcmpiA(entry.cFileName, "DTconfig.ini") != 0) ++entries;
    });
    EXPECT_EQ(0, entries) << "nothing but the settings file in the current folder";
    EXPECT_EQ(before, notepadWindows());
}

// Compares function addresses, so the table must hold showHelp itself.
TEST(HelpWiring, TheHelpButtonShowsHelp) { EXPECT_EQ(&showHelp, programEvents().helpClicked); }
