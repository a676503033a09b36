#include "userwork.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <new>
#include <set>
#include <string>

#include "forwarding.h"
#include "sessionlog.h"
#include "sessionfile/sessiontext.h"

namespace recorder {

namespace {

HHOOK g_cbt = nullptr, g_sent = nullptr, g_returned = nullptr, g_posted = nullptr;
// Made by StartWatchingUser and gone with StopWatchingUser, not static
// objects: the hooks outlive the recorder's static objects while the real
// plugin unloads (unloadwatch.h).
struct Windows {
    std::set<HWND> plugin;
    std::set<HWND> boxes;
};
Windows* g_windows = nullptr;
bool g_loading = false;
int g_notifying = 0;          // notifications to plugin windows in progress
HWND g_keyControl = nullptr;  // the control the last key went to, until the mouse is used
WPARAM g_lastKey = 0;
DWORD g_hostThread = 0;       // the thread the hooks watch
UINT g_turn = 0;              // the message of a loop turn that reached a plugin window and showed nothing yet
bool g_turnPending = false;

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window) {
    int length = GetWindowTextLengthA(window);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, &text[0], length + 1)));
    return text;
}

bool IsBox(HWND window) { return ClassOf(window) == "#32770"; }

bool InsideBox(HWND window) {
    for (HWND w = window; w; w = GetParent(w))
        if (IsBox(w)) return true;
    return false;
}

LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam) {
    HWND window = reinterpret_cast<HWND>(wParam);
    try {
        bool plugins = PluginRunning() || g_loading;
        if (code == HCBT_CREATEWND && plugins && IsBox(window)) g_windows->boxes.insert(window);
        if (code == HCBT_CREATEWND && plugins && !InsideBox(window)) g_windows->plugin.insert(window);
        if (code == HCBT_DESTROYWND) {
            g_windows->plugin.erase(window);
            if (g_windows->boxes.erase(window)) {
                // The box's text is readable now; at its activation it is still empty.
                char text[1024] = {};
                GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
                WritePendingTurn();
                WriteEvent("box " + session::Quoted(text));
            }
        }
    } catch (...) {
    }
    return CallNextHookEx(g_cbt, code, wParam, lParam);
}

// What was done to `control`, by the notification its parent received; empty
// for a notification that is no user's work.
std::string ActionOf(UINT message, WPARAM wParam, HWND control, const std::string& className) {
    if (message == WM_HSCROLL || message == WM_VSCROLL) {
        if (className != TRACKBAR_CLASSA) return {};
        LRESULT position = SendMessageA(control, TBM_GETPOS, 0, 0);
        return "position " + std::to_string(position) + " " + std::to_string(LOWORD(wParam));
    }
    WORD code = HIWORD(wParam);
    if (className == "Button" && code == BN_CLICKED)
        return control == g_keyControl ? "key " + std::to_string(g_lastKey) : std::string("click");
    if (className == "Edit" && code == EN_CHANGE) return "text " + session::Quoted(TextOf(control));
    if (className == "ListBox" && (code == LBN_SELCHANGE || code == LBN_DBLCLK))
        return std::string(code == LBN_SELCHANGE ? "select " : "doubleclick ") +
               std::to_string(SendMessageA(control, LB_GETCURSEL, 0, 0));
    return {};
}

bool IsNotification(UINT message, LPARAM lParam) {
    return (message == WM_COMMAND || message == WM_HSCROLL || message == WM_VSCROLL) && lParam != 0 &&
           g_windows->plugin.count(reinterpret_cast<HWND>(lParam)) != 0;
}

LRESULT CALLBACK SentHook(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT& sent = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    try {
        if (code == HC_ACTION && IsNotification(sent.message, sent.lParam) && !PluginRunning()) {
            if (g_notifying++ == 0) {
                HWND control = reinterpret_cast<HWND>(sent.lParam);
                std::string className = ClassOf(control);
                std::string action = ActionOf(sent.message, sent.wParam, control, className);
                // An edit's or a list's text is its content, not its name.
                bool named = className == "Button";
                if (!action.empty()) ForgetPendingTurn();
                if (!action.empty())
                    WriteEvent("user " + className + " id=" + std::to_string(GetDlgCtrlID(control)) + " " +
                               session::Quoted(named ? TextOf(control) : std::string()) + " " + action);
            }
        }
    } catch (...) {
    }
    return CallNextHookEx(g_sent, code, wParam, lParam);
}

LRESULT CALLBACK ReturnedHook(int code, WPARAM wParam, LPARAM lParam) {
    const CWPRETSTRUCT& returned = *reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && g_notifying > 0 && IsNotification(returned.message, returned.lParam) && !PluginRunning())
        --g_notifying;
    return CallNextHookEx(g_returned, code, wParam, lParam);
}

// Which input came last, and to which control: a button's click by the
// keyboard (space) is not the mouse's click, which also releases a button.
LRESULT CALLBACK PostedHook(int code, WPARAM wParam, LPARAM lParam) {
    const MSG& message = *reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && !PluginRunning() && g_windows->plugin.count(message.hwnd)) {
        g_turn = message.message;
        g_turnPending = true;
    }
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        if (message.message == WM_KEYDOWN || message.message == WM_KEYUP) {
            g_keyControl = message.hwnd;
            g_lastKey = message.wParam;
        } else if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST && message.message != WM_MOUSEMOVE) {
            g_keyControl = nullptr;
        }
    }
    return CallNextHookEx(g_posted, code, wParam, lParam);
}

}  // namespace

void StartWatchingUser() noexcept {
    g_windows = new (std::nothrow) Windows;
    if (g_windows == nullptr) return;
    DWORD thread = GetCurrentThreadId();
    g_hostThread = thread;
    g_cbt = SetWindowsHookExA(WH_CBT, &CbtHook, nullptr, thread);
    g_sent = SetWindowsHookExA(WH_CALLWNDPROC, &SentHook, nullptr, thread);
    g_returned = SetWindowsHookExA(WH_CALLWNDPROCRET, &ReturnedHook, nullptr, thread);
    g_posted = SetWindowsHookExA(WH_GETMESSAGE, &PostedHook, nullptr, thread);
}

void StopWatchingUser() noexcept {
    for (HHOOK* hook : {&g_cbt, &g_sent, &g_returned, &g_posted}) {
        if (*hook) UnhookWindowsHookEx(*hook);
        *hook = nullptr;
    }
    delete g_windows;
    g_windows = nullptr;
}

void SetPluginInLoader(bool inLoader) noexcept { g_loading = inLoader; }

void WritePendingTurn() noexcept {
    if (!g_turnPending || PluginRunning() || GetCurrentThreadId() != g_hostThread) return;
    g_turnPending = false;
    char message[16];
    std::snprintf(message, sizeof message, "0x%04X", g_turn);
    WriteEvent(std::string("turn ") + message);
}

void ForgetPendingTurn() noexcept {
    if (GetCurrentThreadId() == g_hostThread) g_turnPending = false;
}

}  // namespace recorder
