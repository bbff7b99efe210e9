// The offer to run as administrator when Windows refuses the program a
// folder: what the box says, and what "是" asks the shell to run, seen
// through the runner seam instead of a real elevation prompt. The refusals
// themselves are reached for real by the AsUser cases (tests/as_user.sh).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "common/system_reason.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "ui/commands/map_commands.h"
#include "ui/commands/protected_folder.h"

using namespace testing_support;

namespace {

// These are shared between the seams and the test, and each row resets them before it runs.
std::vector<ui::ShellRequest> g_requests;
DWORD g_runnerError = 0;
int g_endings = 0;

// This replaces the shell runner. It keeps every request and answers with g_runnerError, where 0
// stands for a started process.
DWORD recordRequest(const ui::ShellRequest& request)
{
    g_requests.push_back(request);
    return g_runnerError;
}

// This counts calls of the ending hook, so a row can show that the program ends only when the
// elevated run started.
void recordEnding() { ++g_endings; }

// The request must name the running executable itself, by its full module path.
std::string ownProgram()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(AdministratorRun, YesAsksTheShellToRunThisProgramElevatedInItsFolderAndEndsOnlyOnceItRuns)
{
    TempDir working("qm工作");
    // The current folder is switched to working, which the request's directory must match.
    CurrentFolder current(working.path());
    ui::useShellRunner(recordRequest);
    ui::installEnding(recordEnding);
    const std::string folder = "C:\\Program Files\\流星";
    const std::string outcome = "地图未载入，流星目录没有改动。";
    const std::string advice = "建议换一个文件夹。";

    // ERROR_CANCELLED, the declined prompt, shows no second box and does not end the program;
    // ERROR_FILE_NOT_FOUND adds a box with the system's reason, answered with OK.
    const struct {
        const char* name;
        std::vector<int> answers;
        DWORD runnerError;
        bool asked;
        int endings;
        std::string secondBox;  // "" when only the offer shows
    } rows[] = {
        {"是, the shell starts it", {IDYES}, 0, true, 1, ""},
        {"是, the player declines the elevation prompt", {IDYES}, ERROR_CANCELLED, true, 0, ""},
        {"是, the shell cannot start it", {IDYES, IDOK}, ERROR_FILE_NOT_FOUND, true, 0,
         "无法以管理员身份启动Quenmark。\r\n原因：" + text::systemReason(ERROR_FILE_NOT_FOUND)},
        {"否", {IDNO}, 0, false, 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        g_requests.clear();
        g_runnerError = row.runnerError;
        g_endings = 0;
        DialogWatcher watcher(row.answers, nullptr, 3000);
        ui::offerAdministratorRun(folder, outcome, advice);
        const std::vector<SeenDialog> seen = watcher.finish();

        // The box count alone separates the rows that report a failed start from the rest.
        ASSERT_EQ(row.secondBox.empty() ? 1u : 2u, seen.size());
        const SeenDialog& offer = seen[0];
        EXPECT_EQ(kInfo, offer.caption);
        // A find result of 0 means the offer's text begins with this block; the question follows
        // it somewhere later.
        EXPECT_EQ(0u, offer.text.find("Windows保护着这个文件夹，拒绝了Quenmark的访问：\r\n" + folder + "\r\n\r\n" +
                                      outcome + "\r\n\r\n" + advice + "\r\n\r\n"))
            << offer.text;
        EXPECT_TRUE(contains(offer.text, "是否以管理员身份重新启动Quenmark？")) << offer.text;
        EXPECT_EQ((std::vector<int>{IDYES, IDNO}), offer.buttons);
        EXPECT_TRUE(offer.hasIcon);
        if (!row.secondBox.empty()) {
            EXPECT_EQ(row.secondBox, seen[1].text);
        }

        // Only 是 reaches the runner; 否 sends no request at all.
        ASSERT_EQ(row.asked ? 1u : 0u, g_requests.size());
        if (row.asked) {
            EXPECT_EQ("runas", g_requests[0].verb);
            EXPECT_EQ(ownProgram(), g_requests[0].file);
            EXPECT_EQ("", g_requests[0].parameters);
            EXPECT_EQ(working.path(), g_requests[0].directory);
        }
        EXPECT_EQ(row.endings, g_endings);
    }
    // Both seams are cleared so that later tests get the real shell runner and ending again.
    ui::useShellRunner(nullptr);
    ui::installEnding(nullptr);
}
