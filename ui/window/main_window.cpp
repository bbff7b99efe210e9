#include "ui/window/main_window.h"

#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "common/scoped_win.h"
#include "common/startup_steps.h"
#include "common/window_class.h"
#include "res/resource.h"
#include "ui/boxes/program_windows_guard.h"
#include "ui/commands/list_menu.h"
#include "ui/controls/background.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/events.h"
#include "ui/controls/label.h"
#include "ui/controls/tab_order.h"
#include "ui/controls/window_handles.h"
#include "ui/list/map_list.h"

namespace ui {

namespace {

constexpr char kWindowClass[] = "QuenmarkMapManager";

// The list menu lives as a hidden top-level menu that never becomes a menu
// bar: one entry "刷新1" holding the item "刷新".
HMENU buildListMenu()
{
    HMENU items = CreatePopupMenu();
    AppendMenuA(items, MF_STRING, kRefreshCommand, "刷新");
    HMENU top = CreateMenu();
    AppendMenuA(top, MF_POPUP, reinterpret_cast<UINT_PTR>(items), "刷新1");
    return top;
}

HICON loadProgramIcon(int size)
{
    return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON,
                                         size, size, 0));
}

// What the window owns besides its child windows; all of it goes when the
// window has gone (WM_NCDESTROY).
struct WindowResources {
    win::ScopedBrush editBrush{CreateSolidBrush(RGB(255, 255, 255))};
    win::ScopedBrush listBrush{CreateSolidBrush(RGB(255, 255, 255))};
    BackgroundPicture background;
    win::ScopedMenu listMenu{buildListMenu()};
    // Loaded for this window alone (no LR_SHARED), so they go with it.
    win::ScopedIcon bigIcon{loadProgramIcon(32)};
    win::ScopedIcon smallIcon{loadProgramIcon(16)};
};

struct MainWindowState {
    HWND focusMemory = nullptr;
    HFONT font = nullptr;
    std::unique_ptr<WindowResources> resources;
};

MainWindowState g_window;

HFONT guiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

bool registerWindowClass()
{
    // No erasing: WM_PAINT covers the whole client area with the picture.
    return win::registerClass({kWindowClass, mainWindowProc, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                               static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))}) != 0;
}

DWORD styleOf(const ControlDef& def)
{
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (def.tabStop ? WS_TABSTOP : 0);
    switch (def.kind) {
    case ControlKind::Button: return style | BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER;
    case ControlKind::Edit:   return style | ES_LEFT | ES_AUTOHSCROLL;
    case ControlKind::Label:  return style;
    case ControlKind::List:
        return style | WS_VSCROLL | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT;
    }
    return style;
}

const char* classOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Button: return "BUTTON";
    case ControlKind::Edit:   return "EDIT";
    case ControlKind::Label:  return kLabelClass;
    case ControlKind::List:   return "LISTBOX";
    }
    return "";
}

HWND createControl(HWND parent, const ControlDef& def, HINSTANCE instance)
{
    DWORD exStyle = (def.kind == ControlKind::Edit || def.kind == ControlKind::List)
                        ? WS_EX_CLIENTEDGE : 0;
    HWND hwnd = CreateWindowExA(exStyle, classOf(def.kind), def.text, styleOf(def),
                                def.x, def.y, def.width, def.height, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(def.id)),
                                instance, nullptr);
    if (!hwnd) return nullptr;
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(guiFont()), FALSE);
    switch (def.kind) {
    case ControlKind::Edit: prepareEditBox(hwnd); break;
    case ControlKind::List: prepareMapList(hwnd); break;
    default: break;
    }
    return hwnd;
}

// The system gives an overlapped window a caption; take it off again and
// make sure the outer size is exactly the design size.
void removeCaption(HWND hwnd, int x, int y)
{
    LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
    style &= ~static_cast<LONG_PTR>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    SetWindowLongPtrA(hwnd, GWL_STYLE, style);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rc;
    GetWindowRect(hwnd, &rc);
    if (rc.right - rc.left != kWindowWidth || rc.bottom - rc.top != kWindowHeight)
        MoveWindow(hwnd, x, y, kWindowWidth, kWindowHeight, FALSE);
}

void setIconsAndFont(HWND hwnd)
{
    const WindowResources& r = *g_window.resources;
    SendMessageA(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(r.bigIcon.get()));
    SendMessageA(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(r.smallIcon.get()));
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(guiFont()), FALSE);
}

bool createControls(HWND hwnd, HINSTANCE instance)
{
    for (const ControlDef& def : kControls) {
        HWND child = createControl(hwnd, def, instance);
        if (!child) return false;
        setControl(def.role, child);
    }
    // Definition order is Z order, first row on top.
    HWND after = HWND_TOP;
    for (int i = 0; i < kControlCount; ++i) {
        HWND child = control(static_cast<Role>(i));
        SetWindowPos(child, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = child;
    }
    for (int i = 0; i < kControlCount; ++i) ShowWindow(control(static_cast<Role>(i)), SW_SHOWNA);
    return true;
}

// --- message handlers ---

LRESULT onPaint(HWND hwnd)
{
    win::ScopedPaint paint(hwnd);
    RECT clip;
    if (GetClipBox(paint.get(), &clip) == NULLREGION) return 0;
    RECT client;
    GetClientRect(hwnd, &client);
    if (g_window.resources)
        g_window.resources->background.draw(paint.get(), client, clip);
    return 0;
}

// Which notification of which control, or which menu item, raises which
// event. The edit boxes are not here: their change notification raises an
// event only when the user made the change (see edit_box.h).
using EventSlot = void (*MainWindowEvents::*)();
struct ControlRoute {
    Role control;
    WORD notification;
    EventSlot event;
};
constexpr ControlRoute kControlRoutes[] = {
    {Role::mapList, LBN_DBLCLK, &MainWindowEvents::listDoubleClicked},
    {Role::loadMapButton, BN_CLICKED, &MainWindowEvents::loadClicked},
    {Role::deleteMapButton, BN_CLICKED, &MainWindowEvents::deleteClicked},
    {Role::chooseGameDirButton, BN_CLICKED, &MainWindowEvents::chooseGameDirClicked},
    {Role::chooseMapDirButton, BN_CLICKED, &MainWindowEvents::chooseMapDirClicked},
    {Role::exitButton, BN_CLICKED, &MainWindowEvents::exitClicked},
    {Role::helpButton, BN_CLICKED, &MainWindowEvents::helpClicked},
};
struct MenuRoute {
    int command;
    EventSlot event;
};
constexpr MenuRoute kMenuRoutes[] = {
    {kRefreshCommand, &MainWindowEvents::refreshSelected},
    {kUninstallCommand, &MainWindowEvents::uninstallSelected},
    {kRestoreAllCommand, &MainWindowEvents::restoreAllSelected},
    {kSaveSetCommand, &MainWindowEvents::saveSetSelected},
};

LRESULT onCommand(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    MainWindowEvents& e = events();
    if (!lParam) {
        if (code != 0) return 0;  // accelerators: the window has none
        for (const MenuRoute& route : kMenuRoutes)
            if (route.command == id) raise(e.*route.event);
        std::string loaded;
        if (loadedMapOfCommand(id, &loaded)) raise(e.loadedMapChosen, loaded);
        bool deleting = false;
        if (setOfCommand(id, &loaded, &deleting)) raise(deleting ? e.setDeleteChosen : e.setChosen, loaded);
        return 0;
    }
    const HWND source = reinterpret_cast<HWND>(lParam);
    Role role;
    if (!roleOf(source, &role)) return DefWindowProcA(hwnd, WM_COMMAND, wParam, lParam);
    if (role == Role::gameDirEdit || role == Role::mapDirEdit) {
        if (code == EN_CHANGE && !isBeingSet(source)) raiseTextChanged(role);
        return 0;
    }
    for (const ControlRoute& route : kControlRoutes)
        if (route.control == role && route.notification == code) raise(e.*route.event);
    return 0;
}

// Edit boxes and the list stay black on white whatever the colour scheme.
LRESULT onCtlColor(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Role role;
    if (!g_window.resources || !roleOf(reinterpret_cast<HWND>(lParam), &role))
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    HDC hdc = reinterpret_cast<HDC>(wParam);
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkColor(hdc, RGB(255, 255, 255));
    HBRUSH brush = role == Role::mapList ? g_window.resources->listBrush.get()
                                         : g_window.resources->editBrush.get();
    return reinterpret_cast<LRESULT>(brush);
}

// Remember which control had the focus when the user switches away.
LRESULT onActivate(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        Role role;
        if (roleOf(focus, &role)) g_window.focusMemory = focus;
    }
    return DefWindowProcA(hwnd, WM_ACTIVATE, wParam, lParam);
}

// The window itself never keeps the focus: hand it to the remembered
// control, or to the first tab stop.
LRESULT onSetFocus()
{
    HWND target = g_window.focusMemory;
    if (!target || !IsWindow(target) || GetParent(target) != mainWindow())
        target = firstTabStop();
    if (target) SetFocus(target);
    return 0;
}

// Dropped files reach the window wherever they land, over the controls
// too: the system hands a drop to the nearest window up the parent chain
// that accepts files, and only the main window does.
LRESULT onDropFiles(WPARAM wParam)
{
    const HDROP drop = reinterpret_cast<HDROP>(wParam);
    std::vector<std::string> paths;
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::string path(DragQueryFileA(drop, i, nullptr, 0), '\0');
        if (path.empty()) continue;
        DragQueryFileA(drop, i, &path[0], static_cast<UINT>(path.size() + 1));
        paths.push_back(path);
    }
    // The drop's memory goes before the work starts: adding maps may run
    // the shell's copy and show boxes for a long while.
    DragFinish(drop);
    raise(events().filesDropped, paths);
    return 0;
}

LRESULT onDestroy()
{
    // Controls dying from here on must not run any command.
    stopHandlers();
    return 0;
}

LRESULT onNcDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = DefWindowProcA(hwnd, WM_NCDESTROY, wParam, lParam);
    g_window.resources.reset();
    forgetMainWindow();
    g_window.focusMemory = nullptr;
    g_window.font = nullptr;
    removeProgramWindow(hwnd);
    return result;
}

}  // namespace

int letDropsThrough(HWND hwnd)
{
    // Looked up, not imported: Windows before 7 lacks it, and the program
    // must start there all the same.
    using Filter = decltype(&ChangeWindowMessageFilterEx);
    const auto filter = reinterpret_cast<Filter>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("user32.dll"), "ChangeWindowMessageFilterEx")));
    if (!filter) return 0;
    // 0x0049 (WM_COPYGLOBALDATA) carries the dropped names across.
    constexpr UINT kDropMessages[] = {WM_DROPFILES, WM_COPYDATA, 0x0049};
    int allowed = 0;
    for (UINT msg : kDropMessages) allowed += filter(hwnd, msg, MSGFLT_ALLOW, nullptr) ? 1 : 0;
    return allowed;
}

int centredOrigin(int screen, int size)
{
    return static_cast<int>((static_cast<double>(screen) - size) / 2);
}

HWND createMapManagerWindow()
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!registerWindowClass() || !registerLabelClass()) return nullptr;

    const int x = centredOrigin(GetSystemMetrics(SM_CXSCREEN), kWindowWidth);
    const int y = centredOrigin(GetSystemMetrics(SM_CYSCREEN), kWindowHeight);
    HWND hwnd = CreateWindowExA(0, kWindowClass, kWindowTitle, WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                x, y, kWindowWidth, kWindowHeight, nullptr, nullptr, instance,
                                nullptr);
    if (!hwnd) return nullptr;
    g_window.resources = std::make_unique<WindowResources>();
    setMainWindow(hwnd, g_window.resources->listMenu.get());
    addProgramWindow(hwnd);

    removeCaption(hwnd, x, y);
    setIconsAndFont(hwnd);
    DragAcceptFiles(hwnd, TRUE);
    letDropsThrough(hwnd);
    startup::stamp(startup::Step::mainWindow);
    if (!createControls(hwnd, instance)) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    startup::stamp(startup::Step::controls);
    raise(events().created);
    ShowWindow(hwnd, SW_SHOW);
    startup::stamp(startup::Step::shown);
    return hwnd;
}

LRESULT CALLBACK mainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:           return onPaint(hwnd);
    case WM_COMMAND:         return onCommand(hwnd, wParam, lParam);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: return onCtlColor(hwnd, msg, wParam, lParam);
    case WM_ACTIVATE:        return onActivate(hwnd, wParam, lParam);
    case WM_DROPFILES:       return onDropFiles(wParam);
    case WM_SETFOCUS:        return onSetFocus();
    case WM_SETFONT:         g_window.font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT:         return reinterpret_cast<LRESULT>(g_window.font);
    case WM_CLOSE:           DestroyWindow(hwnd); return 0;
    case WM_DESTROY:         return onDestroy();
    case WM_NCDESTROY:       return onNcDestroy(hwnd, wParam, lParam);
    default:                 return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace ui
