// The help button: a short text written into the temporary folder and
// shown in the system's Notepad.
#pragma once

#include <string>

namespace ui {

// Three GBK lines joined by CR LF, nothing after the last one, no BOM and
// no terminating NUL.
const std::string& helpText();

// The temporary folder with its trailing backslash, or the empty text when
// the system cannot give it in 256 bytes.
std::string tempFolderPath();

// The full path of the system's Notepad, never one found on the search path.
std::string systemNotepadPath();

// Writes helpText into "说明" in the temporary folder and opens it in
// Notepad. Does nothing when there is no temporary folder.
void showHelp();

}  // namespace ui
