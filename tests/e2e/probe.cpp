// qmprobe: reads what a screenshot cannot tell from the running program's
// window, for the end-to-end scripts. One command per run, output on stdout
// in UTF-8.
//
//   qmprobe rect                 window rectangle: left top right bottom
//   qmprobe visible              1 while the window is visible, else 0
//   qmprobe focus                role of the control with the keyboard focus
//   qmprobe list                 the list's entries, one a line
//   qmprobe selection            index of the list's selected entry
//   qmprobe text ROLE            window text of a control
//   qmprobe prop ROLE NAME       a window property of a control (decimal)
//   qmprobe state ROLE           "Vexel_DrawState" of a control
//   qmprobe click ROLE           posts BM_CLICK to a button
//   qmprobe dialog               caption and text of the program's dialog
//   qmprobe buttons              IDs of that dialog's visible buttons
//   qmprobe answer ID            presses button ID of the program's dialog and
//                                waits (up to 10 s) until it is hidden; exit
//                                code 3 when it stays
//   qmprobe enabled              "1" while the window takes input, else "0"
//   qmprobe menu                 "open" while the program shows a pop-up menu
//                                (its items live in the program's process:
//                                Wine's menu handles are not shared)
//   qmprobe menurect             that pop-up's rectangle: left top right bottom
//   qmprobe likemenu X Y ITEM... shows a pop-up of the probe's own at X Y and
//                                prints its rectangle; ITEM is "-" for a
//                                separator, "+text" or "~text" (grayed),
//                                ">text" a sub-menu (of one item). A
//                                click on it or 20 s close it. Its pixels are
//                                what the program's menu must look like.
//   qmprobe close                posts WM_CLOSE to the window
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct RoleDef { const char* name; int id; };
const RoleDef kRoles[] = {
    {"chooseMapDirButton", 1006}, {"chooseGameDirButton", 1005}, {"mapDirEdit", 1102},
    {"gameDirEdit", 1101}, {"exitButton", 1003}, {"helpButton", 1004},
    {"mapDirLabel", 1203}, {"gameDirLabel", 1202}, {"deleteMapButton", 1002},
    {"loadMapButton", 1001}, {"mapList", 1301},
};

HWND mainWindow() { return FindWindowA("QuenmarkMapManager", nullptr); }

HWND control(const char* role)
{
    for (const RoleDef& r : kRoles)
        if (std::strcmp(r.name, role) == 0) return GetDlgItem(mainWindow(), r.id);
    return nullptr;
}

const char* roleOf(HWND hwnd)
{
    if (!hwnd) return "none";
    if (hwnd == mainWindow()) return "window";
    for (const RoleDef& r : kRoles)
        if (GetDlgItem(mainWindow(), r.id) == hwnd) return r.name;
    return "other";
}

void printUtf8(const std::wstring& text)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    std::printf("%s\n", out.c_str());
}

std::wstring textOf(HWND hwnd)
{
    // GetWindowText would not ask a control of another process.
    wchar_t buffer[4096] = {};
    SendMessageW(hwnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

HWND programWindowOfClass(const char* cls)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(mainWindow(), &pid);
    for (HWND w = FindWindowExA(nullptr, nullptr, cls, nullptr); w;
         w = FindWindowExA(nullptr, w, cls, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

HWND programDialog() { return programWindowOfClass("#32770"); }

// The pop-up's window, once the menu loop waits for input.
LRESULT CALLBACK likeMenuOwner(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_ENTERIDLE && wp == MSGF_MENU && !GetPropA(hwnd, "shown")) {
        SetPropA(hwnd, "shown", hwnd);
        RECT rc;
        GetWindowRect(reinterpret_cast<HWND>(lp), &rc);
        std::printf("%ld %ld %ld %ld\n", rc.left, rc.top, rc.right, rc.bottom);
        std::fflush(stdout);
    }
    if (msg == WM_TIMER) EndMenu();
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Texts come as UTF-16 from the command line: argv would already be
// narrowed to the code page.
int likeMenu()
{
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 5) return 2;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = likeMenuOwner;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QmProbeMenuOwner";
    RegisterClassW(&wc);
    HWND owner = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                 nullptr, wc.hInstance, nullptr);
    HMENU popup = CreatePopupMenu();
    for (int i = 4; i < argc; ++i) {
        const wchar_t* item = argv[i];
        if (item[0] == L'-') {
            AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        } else if (item[0] == L'>') {
            HMENU sub = CreatePopupMenu();
            AppendMenuW(sub, MF_STRING, 99, L"-");
            AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), item + 1);
        } else
            AppendMenuW(popup, MF_STRING | (item[0] == L'~' ? MF_GRAYED : MF_ENABLED), 100 + i, item + 1);
    }
    SetTimer(owner, 1, 20000, nullptr);
    SetForegroundWindow(owner);
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN, _wtoi(argv[2]), _wtoi(argv[3]), 0, owner, nullptr);
    DestroyMenu(popup);
    DestroyWindow(owner);
    LocalFree(argv);
    return 0;
}


}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    const std::string cmd = argv[1];
    if (cmd == "likemenu") return likeMenu();
    HWND window = mainWindow();
    if (!window) {
        std::fprintf(stderr, "qmprobe: no Quenmark window\n");
        return 1;
    }
    if (cmd == "rect") {
        RECT rc;
        GetWindowRect(window, &rc);
        std::printf("%ld %ld %ld %ld\n", rc.left, rc.top, rc.right, rc.bottom);
    } else if (cmd == "visible") {
        std::printf("%d\n", IsWindowVisible(window) ? 1 : 0);
    } else if (cmd == "focus") {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
        std::printf("%s\n", roleOf(info.hwndFocus));
    } else if (cmd == "list") {
        HWND list = control("mapList");
        const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t item[1024] = {};
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
            printUtf8(item);
        }
    } else if (cmd == "selection") {
        std::printf("%ld\n", static_cast<long>(SendMessageW(control("mapList"), LB_GETCURSEL, 0, 0)));
    } else if (cmd == "text" && argc > 2) {
        printUtf8(textOf(control(argv[2])));
    } else if (cmd == "prop" && argc > 3) {
        std::printf("%lld\n", static_cast<long long>(reinterpret_cast<INT_PTR>(GetPropA(control(argv[2]), argv[3]))));
    } else if (cmd == "state" && argc > 2) {
        std::printf("%lld\n", static_cast<long long>(reinterpret_cast<INT_PTR>(GetPropA(control(argv[2]), "Vexel_DrawState"))));
    } else if (cmd == "click" && argc > 2) {
        PostMessageA(control(argv[2]), BM_CLICK, 0, 0);
    } else if (cmd == "dialog") {
        HWND dialog = programDialog();
        if (!dialog) return 1;
        printUtf8(textOf(dialog));
        printUtf8(textOf(GetDlgItem(dialog, 0xFFFF)));
    } else if (cmd == "buttons") {
        HWND dialog = programDialog();
        if (!dialog) return 1;
        std::string ids;
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char cls[32] = {};
            GetClassNameA(c, cls, sizeof(cls));
            if (lstrcmpiA(cls, "Button") == 0 && IsWindowVisible(c))
                ids += (ids.empty() ? "" : " ") + std::to_string(GetDlgCtrlID(c));
        }
        std::printf("%s\n", ids.c_str());
    } else if (cmd == "answer" && argc > 2) {
        HWND dialog = programDialog();
        if (!dialog) return 1;
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(std::atoi(argv[2]), BN_CLICKED), 0);
        // An answered box stays undestroyed a while, but hidden.
        const DWORD start = GetTickCount();
        while (IsWindow(dialog) && IsWindowVisible(dialog)) {
            if (GetTickCount() - start > 10000) return 3;
            Sleep(20);
        }
    } else if (cmd == "enabled") {
        std::printf("%d\n", IsWindowEnabled(window) ? 1 : 0);
    } else if (cmd == "menu") {
        if (!programWindowOfClass("#32768")) return 1;
        std::printf("open\n");
    } else if (cmd == "menurect") {
        HWND menu = programWindowOfClass("#32768");
        if (!menu) return 1;
        RECT rc;
        GetWindowRect(menu, &rc);
        std::printf("%ld %ld %ld %ld\n", rc.left, rc.top, rc.right, rc.bottom);
    } else if (cmd == "close") {
        PostMessageA(window, WM_CLOSE, 0, 0);
    } else {
        return 2;
    }
    return 0;
}
