/*
 * Builds one UTF-16 text with the same advice in Chinese and then English, each naming the code
 * page found, and shows it in a task-modal warning box with no owner window.
 */
#include "ui/boxes/code_page_notice.h"

#include <string>

namespace ui {

void showCodePageNotice(UINT codePage)
{
    // The number in decimal, such as 65001, goes into both paragraphs.
    const std::wstring found = std::to_wstring(codePage);
    const std::wstring text =
        L"Quenmark的文字和它保存的路径使用简体中文编码（GBK，代码页936），但这台电脑的系统区域设置使用代码页" + found +
        L"，所以Quenmark的文字会显示成乱码，DTconfig.ini中的中文路径也会读错。\r\n"
        L"请打开“控制面板”→“时钟和区域”→“区域”→“管理”→“更改系统区域设置”，选择“中文(简体，中国)”，"
        L"并取消勾选“Beta 版：使用 Unicode UTF-8 提供全球语言支持”，然后重新启动电脑。\r\n\r\n"
        L"Quenmark's texts and the paths it keeps are in Simplified Chinese (GBK, code page 936), but this "
        L"computer's system locale uses code page " + found +
        L", so Quenmark's texts show as garbage and Chinese paths in DTconfig.ini are misread.\r\n"
        L"Open Control Panel > Clock and Region > Region > Administrative > \"Change system locale...\", choose "
        L"\"Chinese (Simplified, China)\", clear \"Beta: Use Unicode UTF-8 for worldwide language support\", "
        L"and restart the computer.";
    MessageBoxW(nullptr, text.c_str(), L"Quenmark", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

}  // namespace ui
