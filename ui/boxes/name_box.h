// A small box of the program's own that asks for one name: a line of
// prompt, one edit, 确定 and 取消. Texts are the program's (GBK); the box
// is modal to its owner (the main window).
#pragma once

#include <windows.h>

#include <string>

namespace ui {

// Shows the box with `caption` and `prompt`, the edit holding `*name`.
// True with the text typed (maybe empty) in `*name` when 确定 closed it,
// false when cancelled.
bool askForName(HWND owner, const std::string& caption, const std::string& prompt, std::string* name);

}  // namespace ui
