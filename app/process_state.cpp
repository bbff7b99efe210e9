#include "app/process_state.h"

namespace app {

std::string exeDir;
std::string gameDir;
std::string mapDir;
skin::PngControl* buttonSkin = nullptr;
ULONG_PTR gdiplusToken = 0;
GUID frameDimensionTime = {};

}  // namespace app
