/*
 * Loops on a retry/cancel warning until no program runs from the game folder; any answer but Retry
 * gives false.
 */
#include "ui/boxes/running_game.h"

#include <windows.h>

#include "common/running_programs.h"
#include "ui/boxes/message_box.h"

namespace ui {

bool gameHasEnded(const std::string& game)
{
    while (process::programRunningFrom(game)) {
        if (showMessage("流星正在运行。请先退出游戏，再继续。", MB_RETRYCANCEL | MB_ICONWARNING) != MessageAnswer::Retry)
            return false;
    }
    return true;
}

}  // namespace ui
