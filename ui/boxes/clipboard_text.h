// The text on the clipboard as one line of ANSI (GBK) bytes, for pasting
// into the map list's find.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

// The clipboard's text (CF_TEXT: the system converts Unicode text to the
// ANSI code page) up to its first line break, without control bytes;
// empty when there is no text or the clipboard is held by another program.
std::string clipboardLine(HWND owner);

}  // namespace ui
