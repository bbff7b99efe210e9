/*
 * Defines the two shared folder texts, both starting out empty (no folder chosen).
 */
#include "ui/controls/current_folders.h"

namespace ui {

std::string gameDir;
std::string mapDir;

}  // namespace ui
