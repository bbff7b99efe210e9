#include "app/startup.h"
#include <windows.h>
namespace app { int run() { MessageBoxA(nullptr, "x", "y", 0); return 0; } }
