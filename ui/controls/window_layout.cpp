/*
 * Holds the control rows of the main window.
 */
#include "ui/controls/window_layout.h"

namespace ui {

// Each row's position must equal its Role value, because callers index this array by Role. The
// label rows are not tab stops, so tabOrder skips them. The ids are grouped by kind: 1001–1006 for
// buttons, 1101–1102 for edits, 1202–1203 for labels, and 1301 for the list.
const ControlDef kControls[kControlCount] = {
    {Role::chooseMapDirButton,  "按钮6",   ControlKind::Button, 168,  73,  24,  20, "按钮",     true,  1006},
    {Role::chooseGameDirButton, "按钮5",   ControlKind::Button, 168,  39,  24,  20, "设置",     true,  1005},
    {Role::mapDirEdit,          "编辑框2", ControlKind::Edit,    47,  73, 120,  20, "",         true,  1102},
    {Role::gameDirEdit,         "编辑框1", ControlKind::Edit,    47,  39, 120,  20, "",         true,  1101},
    {Role::exitButton,          "按钮3",   ControlKind::Button, 220,   0,  88,  32, "按钮",     true,  1003},
    {Role::helpButton,          "按钮4",   ControlKind::Button,  16, 224,  88,  32, "帮助",     true,  1004},
    {Role::mapDirLabel,         "标签3",   ControlKind::Label,   10,  72,  32,  24, "地图：",   false, 1203},
    {Role::gameDirLabel,        "标签2",   ControlKind::Label,   10,  38,  32,  24, "流星：",   false, 1202},
    {Role::deleteMapButton,     "按钮2",   ControlKind::Button,  89, 171,  88,  32, "删除地图", true,  1002},
    {Role::loadMapButton,       "按钮1",   ControlKind::Button,  16, 119,  88,  32, "载入地图", true,  1001},
    {Role::mapList,             "列表框1", ControlKind::List,   193,  33, 104, 227, "",         true,  1301},
};

}  // namespace ui
