// Folders that Windows does not let the player change, reached for real.
// As root, Wine ignores file rights; these cases run as an unprivileged
// account (tests/as_user.sh) against folders that root prepared, which that
// account may read but not write, so the system answers access denied as
// it does a standard user under Program Files:
//
//   <QM_PROTECTED>\流星    a game folder with 地图一 loaded by root
//   <QM_PROTECTED>\地图    a map library holding 地图一 and 地图二
//   <QM_PROTECTED>\程序    a program folder whose DTconfig.ini names both
//
// Outside that script (QM_PROTECTED unset) they are skipped; ctest does not
// list them.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/process_state.h"
#include "app/settings.h"
#include "support/dialogs.h"
#include "support/drops.h"
#include "support/files.h"
#include "support/main_window_fixture.h"
#include "support/zip_writer.h"
#include "ui/commands/map_commands.h"
#include "ui/commands/map_sets.h"
#include "ui/commands/protected_folder.h"
#include "ui/commands/record_commands.h"
#include "ui/commands/set_commands.h"
#include "ui/controls/edit_box.h"
#include "ui/list/map_list.h"

using namespace testing_support;

namespace {

constexpr char kOfferHead[] = "Windows保护着这个文件夹，拒绝了Quenmark的访问：\r\n";
constexpr char kQuestion[] = "是否以管理员身份重新启动Quenmark？";

std::vector<ui::ShellRequest> g_requests;
int g_endings = 0;

DWORD recordRequest(const ui::ShellRequest& request)
{
    g_requests.push_back(request);
    return 0;
}

void recordEnding() { ++g_endings; }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class AsUser : public MainWindowFixture {
protected:
    void SetUp() override
    {
        const char* root = std::getenv("QM_PROTECTED");
        if (!root) GTEST_SKIP() << "run by tests/as_user.sh as an unprivileged user";
        // The Unix folder through the prefix's Z: drive.
        std::string windowsRoot = std::string("Z:") + root;
        for (char& c : windowsRoot)
            if (c == '/') c = '\\';
        game = windowsRoot + "\\流星";
        library = windowsRoot + "\\地图";
        programFolder = windowsRoot + "\\程序";
        // Without this the cases below would prove nothing.
        ASSERT_FALSE(CreateDirectoryA((game + "\\试写").c_str(), nullptr)) << "this account may write " << game;
        ASSERT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());

        MainWindowFixture::SetUp();
        ui::useShellRunner(recordRequest);
        ui::installEnding(recordEnding);
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        ui::useShellRunner(nullptr);
    }

    // The window as a player starts it, its settings file in a folder of
    // this account's own naming the protected game folder and library.
    void startWithProtectedFolders()
    {
        ASSERT_EQ(0u, app::writeFolderSetting(app::kGameDirKey, game));
        ASSERT_EQ(0u, app::writeFolderSetting(app::kMapDirKey, library));
        ASSERT_TRUE(create());
        ASSERT_EQ(2, ui::maplist::count());
    }

    void select(const std::string& map) { ui::maplist::select(ui::maplist::find(map)); }

    // Everything under the protected folders, bytes included.
    std::map<std::string, std::string> everything() const
    {
        std::map<std::string, std::string> all;
        for (const std::string& root : {game, library, programFolder})
            for (const auto& item : snapshotTree(root)) all[root + "\\" + item.first] = item.second;
        return all;
    }

    static void expectOffer(const SeenDialog& box, const std::string& folder, const std::string& outcome)
    {
        EXPECT_EQ(0u, box.text.find(kOfferHead + folder + "\r\n\r\n" + outcome)) << box.text;
        EXPECT_TRUE(contains(box.text, kQuestion)) << box.text;
        EXPECT_EQ((std::vector<int>{IDYES, IDNO}), box.buttons);
    }

    std::string game, library, programFolder;
};

}  // namespace

// The program's own folder is protected: DTconfig.ini cannot be written at
// any keystroke, but the player hears it once, over the shown window.
TEST_F(AsUser, SettingsThatCannotBeWrittenAreToldOnceAfterTheWindowIsUp)
{
    app::exeDir = programFolder;
    const std::map<std::string, std::string> before = everything();
    bool windowShownUnderBox = false;
    // A second answer, so that a second box would be seen, not waited on.
    DialogWatcher watcher({IDNO, IDNO},
                          [&](HWND) { windowShownUnderBox = ui::mainWindow() && IsWindowVisible(ui::mainWindow()); });
    ASSERT_TRUE(create());
    EXPECT_TRUE(ui::gameDir == game && ui::mapDir == library);
    ui::tellUnsavedSettings();
    HWND edit = ctl(ui::Role::gameDirEdit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    for (const char c : std::string("D:\\games"))
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
    ui::tellUnsavedSettings();
    const std::vector<SeenDialog> seen = watcher.finish();

    ASSERT_EQ(1u, seen.size());
    EXPECT_TRUE(windowShownUnderBox);
    expectOffer(seen[0], programFolder, "无法保存设置：DTconfig.ini写不进这个文件夹。");
    EXPECT_TRUE(contains(seen[0].text, "Program Files以外")) << seen[0].text;
    // The typed folder is in use all the same; the file is as it was.
    EXPECT_EQ("D:\\games", ui::gameDir);
    EXPECT_EQ(before, everything());
    EXPECT_TRUE(g_requests.empty());
}

// "是" in the box of a refused load: the shell is asked to start this
// program elevated in its working folder, and this copy ends.
TEST_F(AsUser, ALoadIntoAProtectedGameFolderChangesNothingAndOffersAnAdministratorRun)
{
    ASSERT_NO_FATAL_FAILURE(startWithProtectedFolders());
    select("地图二");
    const std::map<std::string, std::string> before = everything();
    DialogWatcher watcher({IDYES, IDOK});
    ui::loadSelectedMap();
    const std::vector<SeenDialog> seen = watcher.finish();

    ASSERT_EQ(1u, seen.size());
    expectOffer(seen[0], game, "地图未载入，流星目录没有改动。");
    EXPECT_EQ(before, everything());
    ASSERT_EQ(1u, g_requests.size());
    EXPECT_EQ("runas", g_requests[0].verb);
    char self[MAX_PATH] = {}, current[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    GetCurrentDirectoryA(MAX_PATH, current);
    EXPECT_EQ(self, g_requests[0].file);
    EXPECT_EQ(current, g_requests[0].directory);
    EXPECT_EQ(1, g_endings);
}

// 地图一 was loaded by an administrator; this account may not put the game
// folder back. The command's own question comes first, then one box.
TEST_F(AsUser, TakingMapsOutOfAProtectedGameFolderChangesNothingAndOffersAnAdministratorRun)
{
    ASSERT_NO_FATAL_FAILURE(startWithProtectedFolders());
    select("地图一");
    const struct {
        const char* name;
        void (*command)();
    } commands[] = {{"卸载此地图", ui::uninstallSelectedMap}, {"还原全部原文件", ui::restoreAllOriginals}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        ASSERT_TRUE(ui::recordMenuState().selectedLoaded);
        const std::map<std::string, std::string> before = everything();
        DialogWatcher watcher({IDYES, IDNO, IDOK});
        command.command();
        const std::vector<SeenDialog> seen = watcher.finish();

        ASSERT_EQ(2u, seen.size());
        expectOffer(seen[1], game, "什么也没有改动。");
        EXPECT_EQ(before, everything());
    }
    EXPECT_TRUE(g_requests.empty());
    EXPECT_EQ(0, g_endings);
}

// A switch to a set whose first step is a take-out from the protected game
// folder: after the switch's question, the same one box as the take-out
// command's, and nothing changed.
TEST_F(AsUser, ASwitchInAProtectedGameFolderChangesNothingAndOffersAnAdministratorRun)
{
    ASSERT_NO_FATAL_FAILURE(startWithProtectedFolders());
    writeFile(run / ui::kSetsFileName, "[二]\r\n1=地图二\r\n");
    const std::map<std::string, std::string> before = everything();
    DialogWatcher watcher({IDYES, IDNO, IDOK});
    ui::switchToSet("二");
    const std::vector<SeenDialog> seen = watcher.finish();

    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(0u, seen[0].text.find("换成方案“二”：\r\n卸载：地图一\r\n载入：地图二")) << seen[0].text;
    expectOffer(seen[1], game, "什么也没有改动。");
    EXPECT_EQ(before, everything());
    EXPECT_TRUE(g_requests.empty());
    EXPECT_EQ(0, g_endings);
}

// A folder and an archive dropped together: one box for both.
TEST_F(AsUser, ADropIntoAProtectedLibraryChangesNothingAndOffersAnAdministratorRun)
{
    ASSERT_NO_FATAL_FAILURE(startWithProtectedFolders());
    TempDir downloads("qmdl");
    makeDir(downloads / "新地图");
    writeFile(downloads / "新地图\\unit.ini", "new units");
    writeFile(downloads / "压缩的地图.zip", zipArchive({zipItem("unit.ini", "zipped units")}));
    const std::map<std::string, std::string> before = everything();
    // The unpack's progress dialog may or may not show before it fails.
    DialogWatcher watcher({IDNO, IDOK}, nullptr, 10000,
                          [](HWND dialog) { return FindWindowExA(dialog, nullptr, PROGRESS_CLASSA, nullptr) != nullptr; });
    SendMessageA(window, WM_DROPFILES,
                 reinterpret_cast<WPARAM>(makeDrop({downloads / "新地图", downloads / "压缩的地图.zip"})), 0);
    const std::vector<SeenDialog> seen = watcher.finish();

    ASSERT_EQ(1u, seen.size());
    expectOffer(seen[0], library, "2项拖入的地图没有加入地图目录。");
    EXPECT_EQ(before, everything());
    EXPECT_EQ(2, ui::maplist::count());
    EXPECT_TRUE(g_requests.empty());
}
