#include "ui/events.h"

#include "ui/window_created.h"

namespace ui {

MainWindowEvents programEvents()
{
    MainWindowEvents e = {};
    e.created = onWindowCreated;
    return e;
}

MainWindowEvents& events()
{
    static MainWindowEvents table = programEvents();
    return table;
}

}  // namespace ui
