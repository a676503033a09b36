#include "useraction.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

#include "plugincheck/desktop/panelcontrols.h"
#include "sessionfile/sessiontext.h"
#include "hostdesktop/windowtext.h"

namespace plugincheck {

namespace {

struct Wanted {
    std::string className;
    int id = 0;
    std::string caption;
    std::vector<HWND> found;
};

BOOL CALLBACK Consider(HWND child, LPARAM param) {
    Wanted& wanted = *reinterpret_cast<Wanted*>(param);
    char className[64] = {};
    GetClassNameA(child, className, sizeof className);
    if (_stricmp(className, wanted.className.c_str()) == 0 && GetDlgCtrlID(child) == wanted.id) wanted.found.push_back(child);
    return TRUE;
}

BOOL CALLBACK ConsiderWindow(HWND window, LPARAM param) {
    EnumChildWindows(window, &Consider, param);
    return TRUE;
}

HWND FindControl(Wanted& wanted) {
    EnumThreadWindows(GetCurrentThreadId(), &ConsiderWindow, reinterpret_cast<LPARAM>(&wanted));
    if (wanted.found.size() <= 1 || wanted.caption.empty()) return wanted.found.empty() ? nullptr : wanted.found.front();
    for (HWND control : wanted.found)
        if (hostdesktop::WindowTextOf(control) == wanted.caption) return control;
    return nullptr;
}

// The notification the control's parent gets, as the control sends it.
void Notify(HWND control, WORD code) {
    SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

bool Act(HWND control, const std::string& action, const std::vector<std::string>& args, std::string& error) {
    auto number = [&](size_t i) { return i < args.size() ? std::atoi(args[i].c_str()) : 0; };
    if (action == "click") {
        SendMessageA(control, BM_CLICK, 0, 0);  // down and up of the mouse button, then the click
    } else if (action == "key") {
        PressPanelKey(control, static_cast<WPARAM>(number(0)));
    } else if (action == "position") {
        // The position first, then the move's notification to the parent:
        // setting a position alone notifies nobody.
        SendMessageA(control, TBM_SETPOS, TRUE, number(0));
        UINT message = (GetWindowLongA(control, GWL_STYLE) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        SendMessageA(GetParent(control), message, MAKEWPARAM(number(1), number(0)), reinterpret_cast<LPARAM>(control));
    } else if (action == "text") {
        std::string text;
        if (args.empty() || !session::Unquote(args[0], 0, text)) {
            error = "the typed text is no quoted text";
            return false;
        }
        SetWindowTextA(control, text.c_str());  // the edit tells its parent of the change itself
    } else {  // select or doubleclick: UserLineShape knows no other
        SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(number(0)), 0);
        Notify(control, action == "select" ? LBN_SELCHANGE : LBN_DBLCLK);
    }
    return true;
}

}  // namespace

bool UserLineShape(const std::vector<std::string>& tokens, std::string& error) {
    std::string caption;
    if (tokens.size() < 4 || tokens[1].compare(0, 3, "id=") != 0 || !session::Unquote(tokens[2], 0, caption)) {
        error = "a user line names its control by class, id=N and a quoted caption, then the action";
        return false;
    }
    static const char* const actions[] = {"click", "key", "position", "text", "select", "doubleclick"};
    for (const char* action : actions)
        if (tokens[3] == action) return true;
    error = "\"" + tokens[3] + "\" is no user action";
    return false;
}

bool DoUserAction(const std::vector<std::string>& tokens, std::string& error) {
    Wanted wanted;
    if (!UserLineShape(tokens, error)) return false;
    session::Unquote(tokens[2], 0, wanted.caption);
    wanted.className = tokens[0];
    wanted.id = std::atoi(tokens[1].c_str() + 3);
    HWND control = FindControl(wanted);
    if (control == nullptr) {
        error = "the plugin has no control " + tokens[0] + " " + tokens[1] + " " + tokens[2];
        return false;
    }
    return Act(control, tokens[3], std::vector<std::string>(tokens.begin() + 4, tokens.end()), error);
}

}  // namespace plugincheck
