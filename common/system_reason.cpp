/*
 * Turns a Windows error code into the system's message text, trimmed of its ending line break and
 * spaces, with a fallback that names the code.
 */
#include "common/system_reason.h"

namespace text {

std::string systemReason(DWORD error)
{
    char* buffer = nullptr;
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string reason = length ? std::string(buffer, length) : std::string();
    // FORMAT_MESSAGE_ALLOCATE_BUFFER has the system allocate the text, which LocalFree gives back.
    if (buffer) LocalFree(buffer);
    while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    if (reason.empty()) reason = "错误代码 " + std::to_string(error);
    return reason;
}

}  // namespace text
