// Every text of the program and every path it keeps is GBK (code page 936).
// On a system whose ANSI code page is another (another language, or the
// "Beta: Unicode UTF-8" option, 65001) the texts show as garbage and paths
// from DTconfig.ini are misread: the player is told which system setting to
// change, in a box that does not depend on the code page itself.
#pragma once

#include <windows.h>

namespace ui {

// The box, in Chinese and English, naming the code page found. Written in
// UTF-16 (MessageBoxW), so it reads right whatever the code page.
void showCodePageNotice(UINT codePage);

}  // namespace ui
