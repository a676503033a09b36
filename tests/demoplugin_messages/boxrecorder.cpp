#include "boxrecorder.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace {
BoxRecorder* active = nullptr;
HHOOK hook = nullptr;
std::vector<HWND> open;  // boxes told to close, not yet destroyed

bool IsBox(HWND window) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    return std::string(className) == "#32770";
}

// The box is told to close as soon as it is active; its text is read when it
// is destroyed, since the box may fill it in only after its activation.
LRESULT CALLBACK OnCbtEvent(int code, WPARAM wParam, LPARAM lParam) {
    HWND window = reinterpret_cast<HWND>(wParam);
    if (active != nullptr && IsBox(window)) {
        const auto known = std::find(open.begin(), open.end(), window);
        if (code == HCBT_ACTIVATE && known == open.end()) {
            open.push_back(window);
            PostMessageA(window, WM_COMMAND, IDOK, 0);
        } else if (code == HCBT_DESTROYWND && known != open.end()) {
            char caption[256] = {}, text[1024] = {};
            GetWindowTextA(window, caption, sizeof caption);
            GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
            active->boxes.push_back({caption, text});
            open.erase(known);
        }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}
}  // namespace

BoxRecorder::BoxRecorder() {
    hook = SetWindowsHookExA(WH_CBT, OnCbtEvent, nullptr, GetCurrentThreadId());
    if (hook == nullptr) throw std::runtime_error("SetWindowsHookEx failed");
    active = this;
}

BoxRecorder::~BoxRecorder() {
    UnhookWindowsHookEx(hook);
    hook = nullptr;
    active = nullptr;
}
