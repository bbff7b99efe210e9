#include "ui/map_library.h"

namespace ui {

namespace {
std::string g_listedLibrary;
}  // namespace

void refreshMapList() {}

const std::string& listedLibrary() { return g_listedLibrary; }

}  // namespace ui
