// The program's message boxes: no owner window, task-modal, captioned
// "信息：" unless a caption is given.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

// The button that closed a box: the Windows result minus one.
enum class MessageAnswer { Ok = 0, Cancel = 1, Abort = 2, Retry = 3, Ignore = 4, Yes = 5, No = 6 };

// Maps a MessageBoxA result to its answer; anything unknown counts as Ok.
MessageAnswer messageAnswerFrom(int result);

// Shows `text` with `style` plus MB_TASKMODAL (unless the style is already
// system-modal) and waits for the answer. An empty caption means "信息：".
MessageAnswer showMessage(const std::string& text, UINT style,
                          const std::string& caption = std::string());

}  // namespace ui
