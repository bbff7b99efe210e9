/*
 * Shows GBK text with MessageBoxA and turns the clicked button into a MessageAnswer.
 */
#include "ui/boxes/message_box.h"

namespace ui {

namespace {
constexpr char kDefaultCaption[] = "信息：";
}  // namespace

MessageAnswer messageAnswerFrom(int result)
{
    // IDOK is 1 and IDNO is 7, so IDYES (6) becomes Yes (5); a 0 from a failed box gives Ok.
    if (result < IDOK || result > IDNO) return MessageAnswer::Ok;
    return static_cast<MessageAnswer>(result - 1);
}

MessageAnswer showMessage(const std::string& text, UINT style, const std::string& caption)
{
    if (!(style & MB_SYSTEMMODAL)) style |= MB_TASKMODAL;
    const char* title = caption.empty() ? kDefaultCaption : caption.c_str();
    return messageAnswerFrom(MessageBoxA(nullptr, text.c_str(), title, style));
}

}  // namespace ui
