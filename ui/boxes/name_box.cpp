#include "ui/boxes/name_box.h"

#include <windows.h>

#include <vector>

namespace ui {

namespace {

constexpr WORD kPromptId = 0xFFFF;  // a static, as in the system's boxes
constexpr WORD kEditId = 100;
constexpr int kLongestName = 120;   // bytes: a name is a section line of the sets file

struct NameBox {
    const std::string* caption;
    const std::string* prompt;
    std::string* name;
};

// The template in memory: a dialog template's texts are UTF-16, so it
// holds none; the program's GBK texts are set when the box starts.
void putDword(std::vector<WORD>& t, DWORD value)
{
    t.push_back(LOWORD(value));
    t.push_back(HIWORD(value));
}

void putItem(std::vector<WORD>& t, DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom)
{
    if (t.size() % 2) t.push_back(0);  // each item starts on a DWORD
    putDword(t, style | WS_CHILD | WS_VISIBLE);
    putDword(t, 0);
    for (short v : {x, y, cx, cy}) t.push_back(static_cast<WORD>(v));
    t.push_back(id);
    t.push_back(0xFFFF);
    t.push_back(atom);
    t.push_back(0);  // no title
    t.push_back(0);  // no creation data
}

std::vector<WORD> boxTemplate()
{
    std::vector<WORD> t;
    putDword(t, DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    putDword(t, 0);
    t.push_back(4);  // items
    for (short v : {0, 0, 200, 64}) t.push_back(static_cast<WORD>(v));
    t.push_back(0);  // no menu
    t.push_back(0);  // the dialog class
    t.push_back(0);  // no title
    putItem(t, SS_LEFT, 8, 8, 184, 10, kPromptId, 0x0082);
    putItem(t, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 8, 20, 184, 13, kEditId, 0x0081);
    putItem(t, BS_DEFPUSHBUTTON | WS_TABSTOP, 86, 42, 50, 14, IDOK, 0x0080);
    putItem(t, BS_PUSHBUTTON | WS_TABSTOP, 142, 42, 50, 14, IDCANCEL, 0x0080);
    return t;
}

BOOL CALLBACK useGuiFont(HWND child, LPARAM font)
{
    SendMessageA(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    return TRUE;
}

INT_PTR onInit(HWND box, const NameBox* state)
{
    SetWindowLongPtrA(box, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    SetWindowTextA(box, state->caption->c_str());
    SetDlgItemTextA(box, kPromptId, state->prompt->c_str());
    SetDlgItemTextA(box, IDOK, "确定");
    SetDlgItemTextA(box, IDCANCEL, "取消");
    EnumChildWindows(box, useGuiFont, reinterpret_cast<LPARAM>(GetStockObject(DEFAULT_GUI_FONT)));
    const HWND edit = GetDlgItem(box, kEditId);
    SendMessageA(edit, EM_LIMITTEXT, kLongestName, 0);
    SetWindowTextA(edit, state->name->c_str());
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    return FALSE;  // the focus is set
}

INT_PTR onCommand(HWND box, WORD id)
{
    if (id == IDCANCEL) {
        EndDialog(box, IDCANCEL);
        return TRUE;
    }
    if (id != IDOK) return FALSE;
    const auto* state = reinterpret_cast<const NameBox*>(GetWindowLongPtrA(box, DWLP_USER));
    char text[kLongestName + 2] = {};
    GetDlgItemTextA(box, kEditId, text, sizeof(text));
    *state->name = text;
    EndDialog(box, IDOK);
    return TRUE;
}

INT_PTR CALLBACK nameBoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: return onInit(box, reinterpret_cast<const NameBox*>(lParam));
    case WM_COMMAND:    return onCommand(box, LOWORD(wParam));
    }
    return FALSE;
}

}  // namespace

bool askForName(HWND owner, const std::string& caption, const std::string& prompt, std::string* name)
{
    const NameBox state = {&caption, &prompt, name};
    const std::vector<WORD> t = boxTemplate();
    const INT_PTR answer =
        DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), owner,
                                nameBoxProc, reinterpret_cast<LPARAM>(&state));
    return answer == IDOK;
}

}  // namespace ui
