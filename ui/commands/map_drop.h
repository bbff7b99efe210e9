// Adding maps by dropping them on the main window.
//
// - A folder becomes a map of its own name: the shell copies it, with its
//   progress and its own questions, while the program's windows are
//   disabled; all folders of one drop go in one shell operation.
// - A .zip archive becomes a map named after the archive without ".zip",
//   unpacked by archive::unpackMapArchive under the shell's progress dialog,
//   which can cancel it.
// - Both are made in a hidden work folder of the library and renamed to the
//   map's name only when complete, so a failure, a cancel or a kill never
//   leaves part of a map in the list.
// - A name the library already holds as a map is asked about before
//   anything is copied: Yes replaces that map (it goes only once the new
//   one is in place), No keeps both and numbers the new one " (2)",
//   " (3)", ..., Cancel adds nothing of the drop.
// - One of the player's folders (the game folder, a folder holding it or
//   in it, a store; ui/folder_guard.h) is never replaced, and nothing is
//   moved through a link: the new map is numbered without a question, and
//   one box afterwards says which maps took a new name and why. An old map
//   that is a link goes as a link alone, never with what it leads to.
// - Anything else (a plain file, the library itself, a folder inside it or
//   holding it, a name no map can have or one beginning with the store's,
//   a drop with no library listed) is
//   named in a box that says what can be dropped, and left alone; an
//   archive of another kind (.rar, .7z, ...) gets the advice to unpack it
//   with an archiver first.
// - A drop while the box names a library that has not been listed yet asks
//   the player to choose "刷新" first.
//
// Maps go into the library the list was read from (listedLibrary), the one
// the player sees. Afterwards the list is read again and the first new map
// of the drop is selected.
#pragma once

#include <string>
#include <vector>

namespace ui {

// Handler of the window's drop event: the dropped paths, in drop order.
void addDroppedMaps(const std::vector<std::string>& paths);

}  // namespace ui
