#include "dialogcatcher.h"

#include <cstring>
#include <stdexcept>

namespace hostdesktop {

namespace {

DialogCatcher* current = nullptr;

// A box can be activated more than once (another window came in front of it
// and went away); it is handed on the first time only.
constexpr const char* kCaughtProperty = "DialogCatcher.caught";

UINT CatchNote() {
    static const UINT note = RegisterWindowMessageA("DialogCatcher.catch");
    return note;
}

bool IsDialogBox(HWND window) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    return std::strcmp(className, "#32770") == 0;
}

}  // namespace

DialogCatcher::DialogCatcher(std::function<void(HWND dialog)> onDialog, std::function<void(HWND dialog)> onGone)
    : onDialog_(std::move(onDialog)), onGone_(std::move(onGone)) {
    if (current) throw std::logic_error("one DialogCatcher at a time");
    activationHook_ = SetWindowsHookExA(WH_CBT, ActivationHook, nullptr, GetCurrentThreadId());
    messageHook_ = SetWindowsHookExA(WH_GETMESSAGE, MessageHook, nullptr, GetCurrentThreadId());
    if (!activationHook_ || !messageHook_) {
        if (activationHook_) UnhookWindowsHookEx(activationHook_);
        if (messageHook_) UnhookWindowsHookEx(messageHook_);
        throw std::runtime_error("SetWindowsHookExA failed");
    }
    current = this;
}

DialogCatcher::~DialogCatcher() {
    UnhookWindowsHookEx(messageHook_);
    UnhookWindowsHookEx(activationHook_);
    current = nullptr;
}

LRESULT CALLBACK DialogCatcher::ActivationHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && current) {
        const auto window = reinterpret_cast<HWND>(wParam);
        if (IsDialogBox(window) && !GetPropA(window, kCaughtProperty)) {
            SetPropA(window, kCaughtProperty, reinterpret_cast<HANDLE>(1));
            PostMessageA(window, CatchNote(), 0, 0);
        }
    } else if (code == HCBT_DESTROYWND && current) {
        const auto window = reinterpret_cast<HWND>(wParam);
        if (IsDialogBox(window) && RemovePropA(window, kCaughtProperty) && current->onGone_) current->onGone_(window);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK DialogCatcher::MessageHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && current && message->message == CatchNote()) {
        message->message = WM_NULL;  // nobody else is meant to see the note
        if (current->onDialog_) current->onDialog_(message->hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace hostdesktop
