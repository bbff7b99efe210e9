// The game must not run while files are copied into or taken out of its
// folder: a running game holds its files open (the copy or the put-back
// fails half-way) or reads a mix of two versions.
#pragma once

#include <string>

namespace ui {

// Before a command writes into the game folder `game`: while a program
// started from inside it runs, asks "流星正在运行。请先退出游戏，再继续。"
// with 重试/取消. True once nothing runs from there, false when the player
// cancelled (nothing may be written then).
bool gameHasEnded(const std::string& game);

}  // namespace ui
