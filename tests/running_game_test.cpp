// Nothing is copied into or taken out of the game folder while the game
// runs from it: a program of the tests' own, copied into the game folder
// and started from there (or through a link to it), stands in for the
// game, and is ended by its process id.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "common/running_programs.h"
#include "common/scoped_win.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/map_fixture.h"
#include "support/unix_link.h"
#include "ui/commands/map_commands.h"
#include "ui/commands/record_commands.h"

using namespace testing_support;

namespace {

constexpr char kRunning[] = "流星正在运行。请先退出游戏，再继续。";

// The stand-in started as `program`; ended by its id when the test is done
// with it, or on destruction. The constructor returns once the stand-in
// runs: Wine lists a process before it has started, and one ended then can
// linger unended (holding the test's output open until ctest gives up).
class StandIn : NonCopyable {
public:
    explicit StandIn(const std::string& program)
    {
        static int count = 0;
        const std::string eventName =
            "QmStandInStarted-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count);
        win::ScopedHandle started(CreateEventA(nullptr, TRUE, FALSE, eventName.c_str()));
        // Its standard handles are the null device: Wine hands a child
        // without any the test's own output, which is ctest's pipe, and
        // ctest waits for every holder of it to end.
        SECURITY_ATTRIBUTES inherited = {sizeof(inherited), nullptr, TRUE};
        win::ScopedHandle nul(CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          &inherited, OPEN_EXISTING, 0, nullptr));
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = startup.hStdOutput = startup.hStdError = nul.get();
        PROCESS_INFORMATION info = {};
        std::string commandLine = "\"" + program + "\" " + eventName;
        if (started.valid() && nul.valid() &&
            CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                           nullptr, &startup, &info)) {
            process_.reset(info.hProcess);
            CloseHandle(info.hThread);
            const HANDLE either[] = {started.get(), process_.get()};
            if (WaitForMultipleObjects(2, either, FALSE, 30000) == WAIT_OBJECT_0) id_ = info.dwProcessId;
        }
    }
    ~StandIn() { end(); }

    DWORD id() const { return id_; }
    void end()
    {
        if (!process_.valid()) return;
        TerminateProcess(process_.get(), 0);
        WaitForSingleObject(process_.get(), 10000);
        process_.reset();
    }

private:
    win::ScopedHandle process_;
    DWORD id_ = 0;
};

std::string standInSource() { return testProgramFolder() + "\\" + QM_GAME_STAND_IN; }

}  // namespace

class RunningGameTest : public MapFixture {
protected:
    // The stand-in copied into the game folder under the game's name.
    std::string gameProgram()
    {
        const std::string program = game / "流星.exe";
        EXPECT_TRUE(CopyFileA(standInSource().c_str(), program.c_str(), FALSE));
        return program;
    }
};

TEST_F(RunningGameTest, ALoadWaitsUntilTheGameHasEnded)
{
    makeMap("m1", {"a.txt"});
    ASSERT_TRUE(listAndSelect("m1"));
    StandIn running(gameProgram());
    ASSERT_NE(0u, running.id());
    EXPECT_EQ(running.id(), process::programRunningFrom(game.path()));

    {
        DialogWatcher watcher({IDCANCEL});
        ui::loadSelectedMap();
        const auto& seen = watcher.join();
        ASSERT_EQ(1u, seen.size());
        EXPECT_EQ(kInfo, seen[0].caption);
        EXPECT_EQ(kRunning, seen[0].text);
        EXPECT_FALSE(exists(game / "a.txt")) << "nothing is copied while the game runs";
    }
    {
        // The player quits the game while the box shows, then retries.
        bool ended = false;
        DialogWatcher watcher({IDRETRY, IDOK}, [&](HWND) {
            if (!ended) running.end();
            ended = true;
        });
        ui::loadSelectedMap();
        const auto& seen = watcher.join();
        ASSERT_EQ(2u, seen.size());
        EXPECT_EQ(kRunning, seen[0].text);
        EXPECT_EQ("已载入地图！", seen[1].text);
        EXPECT_EQ("a.txt", readFile(game / "a.txt"));
    }
}

TEST_F(RunningGameTest, NothingIsTakenOutWhileTheGameRuns)
{
    makeMap("m1", {"a.txt"});
    writeFile(game / "a.txt", "the game's own");
    ASSERT_TRUE(listAndSelect("m1"));
    {
        DialogWatcher watcher({IDYES, IDOK});  // the shell's replace question, then the load's box
        ui::loadSelectedMap();
        watcher.join();
    }
    ASSERT_EQ("a.txt", readFile(game / "a.txt"));

    StandIn running(gameProgram());
    ASSERT_NE(0u, running.id());
    DialogWatcher watcher({IDYES, IDCANCEL});
    ui::restoreAllOriginals();
    const auto& seen = watcher.join();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(kRunning, seen[1].text);
    EXPECT_EQ("a.txt", readFile(game / "a.txt")) << "the map stays loaded";
}

// A game started through a link to its folder runs from that folder all
// the same; a program elsewhere, or one that has ended, is no game.
TEST_F(RunningGameTest, TheGameIsKnownByItsFolderNotByThePathItWasStartedFrom)
{
    EXPECT_EQ(0u, process::programRunningFrom(game.path())) << "nothing runs from a fresh game folder";
    {
        const std::string elsewhere = library / "tool.exe";
        ASSERT_TRUE(CopyFileA(standInSource().c_str(), elsewhere.c_str(), FALSE));
        StandIn tool(elsewhere);
        ASSERT_NE(0u, tool.id());
        EXPECT_EQ(0u, process::programRunningFrom(game.path()));
        EXPECT_EQ(tool.id(), process::programRunningFrom(library.path()));
    }
    if (!canMakeUnixLinks()) GTEST_SKIP() << "no links can be made here";
    gameProgram();
    const std::string link = library / "到流星";
    ASSERT_TRUE(makeUnixLink(game.path(), link));
    {
        StandIn throughLink(link + "\\流星.exe");
        ASSERT_NE(0u, throughLink.id());
        EXPECT_EQ(throughLink.id(), process::programRunningFrom(game.path()));
    }
    EXPECT_EQ(0u, process::programRunningFrom(game.path())) << "an ended game is not running";
    removeUnixLink(link);
}
