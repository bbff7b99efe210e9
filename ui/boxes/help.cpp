#include "ui/boxes/help.h"

#include <windows.h>

#include "common/file_bytes.h"
#include "common/run_program.h"

namespace ui {

namespace {
constexpr char kHelpFileName[] = "说明";
constexpr DWORD kTempBufferSize = 256;
}  // namespace

const std::string& helpText()
{
    static const std::string text =
        "1、点击加号设置目录，流星目录就不用说了吧，地图目录看示例，一看就懂。\r\n"
        "2、点击载入地图会把事先准备好的地图文件移动到流星目录下，并不是制造地图。\r\n"
        "3、地图文件请自行从网上下载。(推荐：地图站www.example.com)\r\n"
        "4、右键点击地图列表，可以卸载已载入的地图，或还原流星目录的全部原文件。\r\n"
        "5、把地图文件夹或.zip压缩包拖到窗口上，即可加入地图目录。";
    return text;
}

std::string tempFolderPath()
{
    char buffer[kTempBufferSize + 1] = {};
    const DWORD length = GetTempPathA(kTempBufferSize, buffer);
    // 0 is a failure; a length of the buffer size or more is the size that
    // would have been needed, and the buffer holds nothing usable.
    if (length == 0 || length >= kTempBufferSize) return std::string();
    return std::string(buffer, length);
}

std::string systemNotepadPath()
{
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::string();
    return std::string(folder, length) + "\\notepad.exe";
}

void showHelp()
{
    const std::string folder = tempFolderPath();
    const std::string notepad = systemNotepadPath();
    if (folder.empty() || notepad.empty()) return;
    const std::string path = folder + kHelpFileName;
    files::writeBytesToFile(path, {helpText()});
    // Notepad by its full path, so no "notepad.exe" next to the program or
    // in the current folder is run; the file path quoted for its spaces.
    process::runProgram(notepad, "\"" + notepad + "\" \"" + path + "\"", false);
}

}  // namespace ui
