#include "app/process_state.h"

namespace app {

std::string exeDir;
ULONG_PTR gdiplusToken = 0;
GUID frameDimensionTime = {};

}  // namespace app
