#include "boxwatch.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>

struct BoxWatchHook {
    static BoxWatch* active;
    static HHOOK hook;

    static LRESULT CALLBACK OnCbtEvent(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE && active != nullptr) {
            HWND box = reinterpret_cast<HWND>(wParam);
            char className[16] = {};
            GetClassNameA(box, className, sizeof className);
            if (std::strcmp(className, "#32770") == 0) {
                char caption[256] = {}, text[2048] = {};
                GetWindowTextA(box, caption, sizeof caption);
                GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                ++active->count_;
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                if (active->onBox_) active->onBox_(RecordedBox{caption, text});
            }
        }
        return CallNextHookEx(hook, code, wParam, lParam);
    }
};

BoxWatch* BoxWatchHook::active = nullptr;
HHOOK BoxWatchHook::hook = nullptr;

BoxWatch::BoxWatch(std::function<void(const RecordedBox&)> onBox) : onBox_(std::move(onBox)) {
    BoxWatchHook::hook = SetWindowsHookExA(WH_CBT, &BoxWatchHook::OnCbtEvent, nullptr, GetCurrentThreadId());
    if (BoxWatchHook::hook == nullptr) throw std::runtime_error("SetWindowsHookEx(WH_CBT) failed");
    BoxWatchHook::active = this;
}

BoxWatch::~BoxWatch() {
    UnhookWindowsHookEx(BoxWatchHook::hook);
    BoxWatchHook::hook = nullptr;
    BoxWatchHook::active = nullptr;
}
