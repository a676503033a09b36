// Tab, arrows, Enter and Escape follow the forms' dialog navigation also when
// the thread's message loop belongs to another module that knows nothing of
// these forms (a plugin's window on its host's loop). A thread message hook
// sees every message the loop takes; a navigation key for one of this
// module's forms is handed to that form, which offers it to IsDialogMessage
// at the loop's own dispatch, so no handler runs inside the hook.
#include "internal.h"
#include "pluginwindowcode.h"

#include <algorithm>
#include <new>

namespace forms {
namespace detail {

namespace {

struct Navigation {
    HHOOK hook = nullptr;
    std::vector<HWND> forms;
};

Navigation& State() {
    static Navigation navigation;
    return navigation;
}

bool IsNavigationKey(WPARAM key) {
    switch (key) {
    case VK_TAB:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_EXECUTE:
        return true;
    default:
        return false;
    }
}

HWND FormContaining(HWND window) {
    for (HWND form : State().forms)
        if (window == form || IsChild(form, window)) return form;
    return nullptr;
}

LRESULT CALLBACK GetMessageHook(int code, WPARAM removal, LPARAM message) {
    const PluginWindowCode pluginCode;
    MSG& msg = *reinterpret_cast<MSG*>(message);
    if (code == HC_ACTION && removal == PM_REMOVE && msg.message == WM_KEYDOWN && msg.hwnd &&
        IsNavigationKey(msg.wParam)) {
        if (HWND form = FormContaining(msg.hwnd)) {
            if (MSG* key = new (std::nothrow) MSG(msg)) {
                msg.hwnd = form;
                msg.message = kDialogKeyMessage;
                msg.wParam = 0;
                msg.lParam = reinterpret_cast<LPARAM>(key);
            }
        }
    }
    return CallNextHookEx(State().hook, code, removal, message);
}

}  // namespace

void AttachNavigation(HWND form) {
    Navigation& navigation = State();
    navigation.forms.push_back(form);
    if (!navigation.hook)
        navigation.hook = SetWindowsHookExA(WH_GETMESSAGE, GetMessageHook, ThisModule(), GetCurrentThreadId());
}

// The hook goes with the module's last form, before the library can unload.
void DetachNavigation(HWND form) {
    Navigation& navigation = State();
    navigation.forms.erase(std::remove(navigation.forms.begin(), navigation.forms.end(), form),
                           navigation.forms.end());
    if (navigation.forms.empty() && navigation.hook) {
        UnhookWindowsHookEx(navigation.hook);
        navigation.hook = nullptr;
    }
}

}  // namespace detail
}  // namespace forms
