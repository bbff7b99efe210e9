#include "ui/window_created.h"

namespace ui {

void onWindowCreated()
{
}

}  // namespace ui
